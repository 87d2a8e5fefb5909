/*
 * Packed reverb settings in 11 bytes (1 + 4 + 1 + 2 + 1 + 1 + 1), volume at offset 1.
 */
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct KgbReverbBlock {
    uint8_t reverbSwitch = 0;
    float volume = 0;       // dB
    uint8_t dryScale = 0;   // %
    uint16_t wetScale = 0;  // %
    uint8_t time = 0;
    uint8_t hfDamping = 0;
    uint8_t bassGain = 0;
};
#pragma pack(pop)
static_assert(sizeof(KgbReverbBlock) == 11, "reverb block layout");
