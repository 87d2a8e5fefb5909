#pragma once
// An output channel's parameter block (channel-data reply, mode files).
#include "device/protocol/EqBandEntry.h"
#include "device/protocol/RV278ModeFilePFInfo.h"
#include <QByteArray>
#include <cstdint>
#include <optional>

#pragma pack(push, 1)
struct OutputChannelRecord {
    uint32_t routeMask = 0;
    uint8_t Channel_Mute = 0;
    uint8_t Channel_Phase = 0;   // 0 = 0 degrees, 1 = 180 degrees
    uint8_t Delay_Link = 0;      // delay link group 0..5
    float gain = 0;              // dB
    float Channel_Delay = 0;     // ms
    RV278ModeFilePFInfo hpf;
    RV278ModeFilePFInfo lpf;
    uint8_t eqOn = 0;
    EqBandEntry bands[31];

    static constexpr int kSize = 216;

    // The record at the start of bytes; none when short or holding a float
    // that is not a number.
    static std::optional<OutputChannelRecord> fromBytes(const QByteArray& bytes);
    bool floatsFinite() const;
};
#pragma pack(pop)
static_assert(sizeof(OutputChannelRecord) == OutputChannelRecord::kSize, "output record layout");
