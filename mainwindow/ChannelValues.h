#pragma once
// The fields of one channel record that the pages show, whichever layout
// (output or input record) they came in.
#include "device/protocol/EqBandEntry.h"
#include "device/protocol/RV278ModeFilePFInfo.h"
#include <cstdint>

struct InputChannelRecord;
struct OutputChannelRecord;

struct ChannelValues {
    bool output = true;
    uint32_t routeMask = 0;
    uint8_t mute = 0;
    uint8_t phase = 0;
    uint8_t delayLink = 0;
    float gain = 0;
    float delay = 0;
    RV278ModeFilePFInfo crossover[2];  // high-pass first
    uint8_t eqPass = 0;
    uint8_t freqType = 0;
    EqBandEntry bands[31];

    static ChannelValues fromOutput(const OutputChannelRecord& record);
    static ChannelValues fromInput(const InputChannelRecord& record);
};
