/*
 * Takes the name block from a reply and extracts single names.
 */
#include "device/protocol/ChannelNameBlock.h"
#include "device/protocol/DeviceBytes.h"

std::optional<ChannelNameBlock> ChannelNameBlock::fromBytes(const QByteArray& bytes)
{
    if (bytes.size() < kSize)
        return std::nullopt;
    return ChannelNameBlock{bytes.left(kSize)};
}

QByteArray ChannelNameBlock::name(int channel) const
{
    // The size is checked again because bytes is public and can be filled without fromBytes().
    if (channel < 1 || channel > kNameCount || bytes.size() < kSize)
        return QByteArray();
    return DeviceBytes::zeroTerminated(bytes.constData() + (channel - 1) * kNameSize, kNameSize);
}
