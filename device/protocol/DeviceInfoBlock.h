#pragma once
// The device-information reply: a name of n bytes, then the 44-byte limits
// block in the layout of DeviceLimitInfo.
#include <QByteArray>
#include <optional>

struct DeviceInfoBlock {
    static constexpr int kLimitsSize = 44;

    QByteArray name;
    QByteArray limits;  // 44 bytes as the amplifier sent them

    // From reply bytes 7 on. None when short, when a limit float is not a
    // number, or when the lowest crossover frequency is not below the highest.
    static std::optional<DeviceInfoBlock> fromBytes(const QByteArray& bytes);
    // Bytes kept of the reply: n + 45.
    int totalSize() const { return 1 + name.size() + kLimitsSize; }
    float minFreq() const;
    float maxFreq() const;
    int delayStepMode() const { return limits.size() > 2 ? uint8_t(limits.at(2)) : 0; }
};
