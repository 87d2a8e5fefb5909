#pragma once
// One crossover filter as the amplifier and the mode files carry it.
#include <cstdint>

#pragma pack(push, 1)
struct RV278ModeFilePFInfo {
    float frequency = 0;   // Hz
    uint8_t slope = 0;     // 0 off, n = 6n dB/oct (0..8)
    uint8_t type = 0;      // 0 Linkwitz, 1 Bessel, 2 Butterworth
    uint8_t bypass = 0;
};
#pragma pack(pop)
static_assert(sizeof(RV278ModeFilePFInfo) == 7, "crossover record layout");
