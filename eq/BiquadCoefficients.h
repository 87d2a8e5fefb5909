#pragma once
// Normalised biquad coefficients of a band's display template. Every shape is
// centred at a quarter of the sampling rate; the frequency is not used.

struct BiquadCoefficients {
    float a0 = 1, a1 = 0, a2 = 0, b0 = 1, b1 = 0, b2 = 0;
};

void peakingCoefficients(BiquadCoefficients* c, float freq, float gain, float q);
void lowShelfCoefficients(BiquadCoefficients* c, float freq, float gain, float q);
void highShelfCoefficients(BiquadCoefficients* c, float freq, float gain, float q);
void lowPassCoefficients(BiquadCoefficients* c, float freq, float gain, float q);
void highPassCoefficients(BiquadCoefficients* c, float freq, float gain, float q);
