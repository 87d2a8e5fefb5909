/*
 * Converts bridge flags to channel masks and back, marking a bridge by adding the second channel's
 * bit to the first channel's entry.
 */
#include "pages/channels/BridgeMaskTable.h"

void BridgeMaskTable::build(const BridgeFlags& flags)
{
    masks.clear();
    masks.setOwnBits(12);
    for (int p = 0; p < kBridgePairCount; ++p)
        if (flags.bridged(p))
            masks.orEntry(2 * p, quint16(1u << (2 * p + 1)));
}

BridgeFlags BridgeMaskTable::flags() const
{
    BridgeFlags out;
    for (int e = 0; e < LinkMaskTable::kEntries; ++e) {
        // Clearing the lowest set bit leaves something only if a second is set: 3 & 2 is 2, so
        // entry 0 marks pair 0.
        const quint16 m = masks.entry(e);
        if ((m & (m - 1)) != 0 && e / 2 < kBridgePairCount)
            out.pairs[e / 2] = 1;
    }
    return out;
}
