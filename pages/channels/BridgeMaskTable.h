#pragma once
// The bridge table (module 40): 16 little-endian 16-bit masks of output
// channels 1..16. Channels 1..12 carry their own bit; a bridged pair's first
// channel also carries its partner's bit.
#include "pages/channels/BridgeFlags.h"
#include "pages/channels/LinkMaskTable.h"

struct BridgeMaskTable {
    LinkMaskTable masks;

    // Own bits of 1..12 plus the partner bits of the bridged pairs.
    void build(const BridgeFlags& flags);
    // The pairs that an entry with more than one bit marks.
    BridgeFlags flags() const;
};

static_assert(sizeof(BridgeMaskTable) == LinkMaskTable::kBytes, "BridgeMaskTable is 32 bytes");
