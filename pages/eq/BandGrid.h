#pragma once
// The steps a band takes on the amplifier: gain and Q in tenths (the codes of
// its band record), frequency in whole hertz. A band the user sets is put on
// them once, so that the controls, the curve, a saved file and the request
// all carry the number the amplifier then plays.
#include <cstdint>

struct CurveInfo;

class BandGrid {
public:
    static uint8_t gainCode(float db);  // 0 = -12 dB, 120 = 0 dB, 240 = +12 dB
    static uint8_t qCode(float q);      // 4 = 0.4 .. 150 = 15
    static float gain(float db);
    static float q(float q);
    static float frequency(float hz);
    // The band with its gain, Q and frequency on the steps.
    static CurveInfo band(const CurveInfo& info);
};
