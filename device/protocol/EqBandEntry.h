#pragma once
// One EQ band inside a channel record.
#include <cstdint>

#pragma pack(push, 1)
struct EqBandEntry {
    float frequency = 0;  // Hz
    uint8_t gainCode = 0; // gain dB x 10 + 120
    uint8_t qCode = 0;    // Q x 10

    float gainDb() const { return (int(gainCode) - 120) / 10.0f; }
    float q() const { return qCode / 10.0f; }
};
#pragma pack(pop)
static_assert(sizeof(EqBandEntry) == 6, "EQ band layout");
