/*
 * Cuts a reply down to its masks, reads single masks from it and packs switches into a mask.
 */
#include "device/protocol/BandMaskBlock.h"
#include <cstring>

std::optional<BandMaskBlock> BandMaskBlock::fromBytes(const QByteArray& bytes, int maskCount)
{
    if (maskCount <= 0 || bytes.size() < maskCount * 4)
        return std::nullopt;
    return BandMaskBlock{bytes.left(maskCount * 4)};
}

uint32_t BandMaskBlock::mask(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    uint32_t m;
    std::memcpy(&m, bytes.constData() + index * 4, 4);
    return m;
}

// With only on[0] and on[2] true the result is 0x80000005.
uint32_t BandMaskBlock::maskOf(const bool (&on)[31])
{
    uint32_t m = 0x80000000u;
    for (int i = 0; i < 31; ++i)
        if (on[i])
            m |= 1u << i;
    return m;
}
