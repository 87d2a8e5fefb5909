/*
 * Packed echo settings in 8 bytes; without packing, volume would move from offset 1 to 4.
 */
#pragma once
#include <cstdint>

#pragma pack(push, 1)
struct KgbEchoBlock {
    uint8_t echoSwitch = 0;
    float volume = 0;          // dB
    uint16_t delay = 0;        // ms
    uint8_t attenuation = 0;   // %
};
#pragma pack(pop)
static_assert(sizeof(KgbEchoBlock) == 8, "echo block layout");
