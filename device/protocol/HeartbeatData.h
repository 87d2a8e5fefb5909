#pragma once
// What the amplifier reports with each heartbeat (reply bytes 7..13).
#include <QByteArray>
#include <cstdint>
#include <optional>

#pragma pack(push, 1)
struct HeartbeatData {
    uint8_t reserved = 0;
    uint8_t sourceState = 0;          // 1: the source labels stay as they are
    uint8_t highPrioritySource = 0;   // 0 Bluetooth, 1 USB disk
    float masterVolume = 0;           // dB

    static constexpr int kSize = 7;
    static std::optional<HeartbeatData> fromBytes(const QByteArray& bytes);
};
#pragma pack(pop)
static_assert(sizeof(HeartbeatData) == HeartbeatData::kSize, "heartbeat layout");
