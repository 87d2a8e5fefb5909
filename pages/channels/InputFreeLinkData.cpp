/*
 * Packs and unpacks 24-bit link masks byte by byte, so the stored layout is the same on any host.
 */
#include "pages/channels/InputFreeLinkData.h"

#include <cstring>

quint32 InputFreeLinkData::entry(int i) const
{
    if (i < 0 || i >= kEntries)
        return 0;
    // Bytes 01 00 01 give 0x010001, channels 1 and 17.
    return quint32(bytes[3 * i]) | (quint32(bytes[3 * i + 1]) << 8) | (quint32(bytes[3 * i + 2]) << 16);
}

void InputFreeLinkData::setEntry(int i, quint32 mask)
{
    if (i < 0 || i >= kEntries)
        return;
    bytes[3 * i] = quint8(mask & 0xFF);
    bytes[3 * i + 1] = quint8((mask >> 8) & 0xFF);
    bytes[3 * i + 2] = quint8((mask >> 16) & 0xFF);
}

void InputFreeLinkData::clear()
{
    std::memset(bytes, 0, sizeof bytes);
}

void InputFreeLinkData::setOwnBits()
{
    // ORs, so link bits already set survive.
    for (int i = 0; i < kUsedEntries; ++i)
        orEntry(i, 1u << i);
}
