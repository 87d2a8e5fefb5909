#pragma once
// The amplifier's frequency limits and crossover presets, in the 44-byte
// layout of its device-information reply (little-endian floats).
#include <QByteArray>
#include <cstdint>

#pragma pack(push, 1)
struct DeviceLimitInfo {
    uint8_t reserved0 = 0;
    uint8_t reserved1 = 10;
    uint8_t delayStepMode = 2;  // 1 or 2 standard, 3 fine
    uint8_t reserved3 = 6;
    uint8_t reserved4 = 0xAA;
    uint8_t reserved5 = 1;
    uint8_t reserved6 = 23;
    uint8_t reserved7 = 0;
    float minFreq = 20;
    float maxFreq = 20000;
    float highHpf = 2200;
    float highHpfMin = 1000;
    float midHpf = 300;
    float midLpf = 2200;
    float lowLpf = 300;
    float midHighHpf = 600;
    float midLowLpf = 1600;

    static constexpr int kSize = 44;

    // Replaces the whole block with the bytes of a reply; false (and nothing
    // changed) when fewer than kSize bytes are given.
    bool assignFrom(const QByteArray& bytes);
    QByteArray toBytes() const;
};
#pragma pack(pop)
static_assert(sizeof(DeviceLimitInfo) == DeviceLimitInfo::kSize, "device block layout");

extern DeviceLimitInfo g_deviceLimitInfo;
