/*
 * Splits a length-prefixed reply into its name and limits block, handing out a block only when its
 * floats and frequency range hold up.
 */
#include "device/protocol/DeviceInfoBlock.h"
#include "device/protocol/DeviceBytes.h"

std::optional<DeviceInfoBlock> DeviceInfoBlock::fromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    const int n = uint8_t(bytes.at(0));
    // With n = 10 at least 55 bytes are needed (1 + 10 + 44); surplus bytes are ignored.
    if (bytes.size() < 1 + n + kLimitsSize)
        return std::nullopt;
    DeviceInfoBlock b{bytes.mid(1, n), bytes.mid(1 + n, kLimitsSize)};
    for (int off = 8; off < kLimitsSize; off += 4)
        if (!DeviceBytes::finite(DeviceBytes::floatAt(b.limits, off)))
            return std::nullopt;
    if (!(b.minFreq() < b.maxFreq()))
        return std::nullopt;
    return b;
}

float DeviceInfoBlock::minFreq() const { return DeviceBytes::floatAt(limits, 8); }
float DeviceInfoBlock::maxFreq() const { return DeviceBytes::floatAt(limits, 12); }
