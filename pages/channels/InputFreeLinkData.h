#pragma once
// The input view's link record (module 34): 24 little-endian 24-bit masks,
// entry i for input channel i + 1 (entries 17..23 always 0), bit k - 1 set
// when channel k (1..17) is linked with it. Sent byte for byte as stored.
#include <QtGlobal>

struct InputFreeLinkData {
    static constexpr int kEntries = 24;
    static constexpr int kUsedEntries = 17;
    static constexpr int kBytes = 72;

    quint8 bytes[kBytes] = {};

    quint32 entry(int i) const;
    void setEntry(int i, quint32 mask);
    void orEntry(int i, quint32 bits) { setEntry(i, entry(i) | bits); }
    void clear();
    void setOwnBits();
};

static_assert(sizeof(InputFreeLinkData) == InputFreeLinkData::kBytes, "InputFreeLinkData is 72 bytes");
