#pragma once
// The time-alignment arithmetic: one step is 0.023 ms of delay, taken as 0.78 cm
// or 0.31 in of path length; every maximum is 870 steps.

namespace TimeAlignment {

constexpr double kStepMs = 0.023;
constexpr double kStepCm = 0.78;
constexpr double kStepInch = 0.31;
constexpr double kMaxMs = 20.01;
constexpr double kMaxCm = 678.6;
constexpr double kMaxInch = 269.7;
// The largest delay and distance the amplifier is sent.
constexpr float kSendMaxMs = 20.0f;
constexpr float kSendMaxCm = 678.6f;
constexpr int kRows = 10;
constexpr int kMaxGroup = 5;

// Multiples of the step; a value a hair below a step (as a slider gives) lands on it.
float quantizeCm(float v);
float quantizeInch(float v);
float quantizeMs(float v);

// The first row holding the greatest value (ties go to the lowest row).
int farthestRow(const float* values, int count);
// The delay of each row that lines it up with the farthest one:
// (farthest - row) / stepDistance x 0.023 ms, 0 for the farthest row itself.
void delaysFromDistances(const float* distances, int count, double stepDistance, float* delays);

// The change in ms an edit makes, computed as the page does through the cm
// equivalence, each intermediate rounded to float (numerically new - old).
float msDelta(float newMs, float oldMs);

// Scalar converters on the step equivalence.
float msToCm(float ms);
float msToInch(float ms);
float cmToMs(float cm);
float cmToInch(float cm);
float inchToMs(float inch);
float inchToCm(float inch);
float ratioToMs(float a, float b);

// Payload caps.
float cappedMs(float ms);
float cappedCm(float cm);
}  // namespace TimeAlignment
