#pragma once
// The 1/36-octave grid every frequency control runs on: index 0 is 19.7 Hz,
// index 360 about 20173 Hz.
class FrequencyIndex {
public:
    static constexpr double kStep = 0.008361944323999;  // log10(2) / 36
    static constexpr float kBase = 19.7f;
    static constexpr int kMaxIndex = 360;

    // Whole index of a frequency (truncated toward zero).
    static int index(float hz);
    // The same without truncation.
    static double exactIndex(float hz);
    // Frequency of a (possibly fractional) index.
    static float frequency(float index);
};
