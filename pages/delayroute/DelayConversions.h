#pragma once
// Delay and path length at the speed of sound (340 m/s, 2.54 cm per inch), as
// the car delay page shows them. Delays are kept in milliseconds.

float cmToMs(float cm);
float inchToMs(float inch);
float msToCm(float ms);
float msToInch(float ms);
float cmToInch(float cm);
float inchToCm(float inch);
// The nearest whole number of steps (of a non-negative delay).
float quantizeDelay(float ms, float step);

// The longest delay a channel holds: 870 steps of 0.023 ms.
constexpr float kMaxChannelDelayMs = 20.01f;
// The longest delay the car page's edit shows, and so the longest it sends.
constexpr float kMaxSentDelayMs = 20.0f;
// A delay from outside (amplifier, mode file, another page) made safe to keep:
// not a number -> 0, then clamped into 0 .. max.
float sanitizeDelay(float v, float max);
