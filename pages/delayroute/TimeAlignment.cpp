/*
 * Rounds delays and distances to whole steps, converts between ms, cm and inch, and works out
 * aligning delays. A conversion divides by one unit's step and multiplies by the other's, so
 * fractions of a step survive it; quantizing is a separate call. No state is kept between calls.
 */
#include "pages/delayroute/TimeAlignment.h"

#include <cmath>

namespace TimeAlignment {

namespace {
float quantize(float v, double scale, double bias, long long step)
{
    // The bias lifts values just short of a step: 1.50 cm gives 150 + 10 = 160 and 160 / 78 = 2,
    // so 1.56, while 1.45 gives 155 and falls to 0.78.
    const long long q = static_cast<long long>(std::trunc(static_cast<double>(v) * scale + bias));
    return static_cast<float>(static_cast<double>((q / step) * step) / scale);
}
}  // namespace

float quantizeCm(float v)
{
    return quantize(v, 100.0, 10.0, 78);
}

float quantizeInch(float v)
{
    return quantize(v, 100.0, 15.0, 31);
}

float quantizeMs(float v)
{
    return quantize(v, 1000.0, 15.0, 23);
}

int farthestRow(const float* values, int count)
{
    // A count of 0 gives row 0 too, hence the check in delaysFromDistances before it reads that
    // row.
    int m = 0;
    for (int i = 1; i < count; ++i)
        if (values[i] > values[m])
            m = i;
    return m;
}

void delaysFromDistances(const float* distances, int count, double stepDistance, float* delays)
{
    if (count <= 0)
        return;
    const int m = farthestRow(distances, count);
    // With a step of 0.78, distances 100 and 178 give 78 / 0.78 = 100 steps, so delays 2.3 and 0.
    // stepDistance must be in the unit of the distances.
    const double max = distances[m];
    for (int j = 0; j < count; ++j)
        delays[j] = j == m ? 0.0f : static_cast<float>((max - distances[j]) / stepDistance * kStepMs);
}

float msDelta(float newMs, float oldMs)
{
    const float oldCm = static_cast<float>(oldMs / kStepMs * kStepCm);
    const float newCm = static_cast<float>(newMs / kStepMs * kStepCm);
    const float diff = newCm - oldCm;
    const float steps = static_cast<float>(diff / kStepCm);
    return static_cast<float>(steps * kStepMs);
}

float msToCm(float ms)
{
    return static_cast<float>(ms / kStepMs * kStepCm);
}

float msToInch(float ms)
{
    return static_cast<float>(ms / kStepMs * kStepInch);
}

float cmToMs(float cm)
{
    return static_cast<float>(cm / kStepCm * kStepMs);
}

float cmToInch(float cm)
{
    return static_cast<float>(cm / kStepCm * kStepInch);
}

float inchToMs(float inch)
{
    return static_cast<float>(inch / kStepInch * kStepMs);
}

float inchToCm(float inch)
{
    return static_cast<float>(inch / kStepInch * kStepCm);
}

float ratioToMs(float a, float b)
{
    return static_cast<float>(static_cast<double>(a) / b * kStepMs);
}

float cappedMs(float ms)
{
    // Caps the top alone: 20.01 becomes 20, a negative value passes through.
    return ms > kSendMaxMs ? kSendMaxMs : ms;
}

float cappedCm(float cm)
{
    return cm > kSendMaxCm ? kSendMaxCm : cm;
}
}  // namespace TimeAlignment
