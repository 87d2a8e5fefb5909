#pragma once
// The 200-byte name block: eight output channel names of 20 bytes, then 40
// bytes nothing reads.
#include <QByteArray>
#include <optional>

struct ChannelNameBlock {
    static constexpr int kSize = 200;
    static constexpr int kNameCount = 8;
    static constexpr int kNameSize = 20;

    QByteArray bytes;

    static std::optional<ChannelNameBlock> fromBytes(const QByteArray& bytes);
    // Name of output channel 1..8 in the device's encoding, without padding.
    QByteArray name(int channel) const;
};
