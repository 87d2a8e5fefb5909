#pragma once
// The output view's link table (module 33): 16 little-endian 16-bit masks,
// entry i for channel i + 1, bit k - 1 set when channel k is linked with it.
// Sent byte for byte as stored.
#include <QtGlobal>

struct LinkMaskTable {
    static constexpr int kEntries = 16;
    static constexpr int kBytes = 32;

    quint8 bytes[kBytes] = {};

    quint16 entry(int i) const;
    void setEntry(int i, quint16 mask);
    void orEntry(int i, quint16 bits) { setEntry(i, entry(i) | bits); }
    void clear();
    // Entries 0..count-1 get their own bit (others untouched).
    void setOwnBits(int count);
};

static_assert(sizeof(LinkMaskTable) == LinkMaskTable::kBytes, "LinkMaskTable is 32 bytes");
