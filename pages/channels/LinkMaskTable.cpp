/*
 * Reads and writes 16-bit link masks as low byte, then high byte; an index outside the table reads
 * 0 and writes nothing.
 */
#include "pages/channels/LinkMaskTable.h"

#include <cstring>

quint16 LinkMaskTable::entry(int i) const
{
    if (i < 0 || i >= kEntries)
        return 0;
    return quint16(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

void LinkMaskTable::setEntry(int i, quint16 mask)
{
    if (i < 0 || i >= kEntries)
        return;
    // Mask 0x0104 is stored as 04 01.
    bytes[2 * i] = quint8(mask & 0xFF);
    bytes[2 * i + 1] = quint8(mask >> 8);
}

void LinkMaskTable::clear()
{
    std::memset(bytes, 0, sizeof bytes);
}

void LinkMaskTable::setOwnBits(int count)
{
    // A count above 16 stops at the last entry.
    for (int i = 0; i < count && i < kEntries; ++i)
        orEntry(i, quint16(1u << i));
}
