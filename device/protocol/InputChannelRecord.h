/*
 * Mirrors an input channel's bytes field by field, tied to a fixed size at compile time.
 */
#pragma once
// An input channel's parameter block (channel-data reply in the input view).
#include "device/protocol/EqBandEntry.h"
#include "device/protocol/RV278ModeFilePFInfo.h"
#include <QByteArray>
#include <cstdint>
#include <optional>

#pragma pack(push, 1)
// Packing puts gain at offset 2; natural alignment would move it to 4 and shift what follows.
struct InputChannelRecord {
    uint8_t mute = 0;
    uint8_t phase = 0;
    float gain = 0;   // dB
    float delay = 0;  // ms
    RV278ModeFilePFInfo hpf;
    RV278ModeFilePFInfo lpf;
    uint8_t eqOn = 0;
    uint8_t FreqType = 0;  // 1..6
    // The bands start at offset 26 and take 31 x 6 = 186 bytes, which gives 212.
    EqBandEntry bands[31];

    static constexpr int kSize = 212;

    static std::optional<InputChannelRecord> fromBytes(const QByteArray& bytes);
    bool floatsFinite() const;
};
#pragma pack(pop)
static_assert(sizeof(InputChannelRecord) == InputChannelRecord::kSize, "input record layout");
