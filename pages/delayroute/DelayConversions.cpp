/*
 * Converts between delay in milliseconds and path length, and rounds and clamps delays, in plain
 * functions that share no state.
 */
#include "pages/delayroute/DelayConversions.h"

#include <cmath>

float cmToMs(float cm)
{
    return cm / 100.0f / 340.0f * 1000.0f;
}

float inchToMs(float inch)
{
    return inch * 2.54f / 100.0f / 340.0f * 1000.0f;
}

float msToCm(float ms)
{
    return ms * 34.0f;
}

float msToInch(float ms)
{
    return ms * 13.3858f;
}

float cmToInch(float cm)
{
    return cm / 2.54f;
}

float inchToCm(float inch)
{
    return inch * 2.54f;
}

float quantizeDelay(float ms, float step)
{
    // A zero, negative or not-a-number step returns the delay unrounded. With step 0.023, 1.0 ms
    // is 43.48 steps, becomes 43 and gives 0.989.
    if (!(step > 0))
        return ms;
    const double s = step;
    return static_cast<float>(s * std::trunc(static_cast<double>(ms) / s + 0.5));
}

float sanitizeDelay(float v, float max)
{
    if (!std::isfinite(v))
        return 0.0f;
    if (v < 0.0f)
        return 0.0f;
    if (v > max)
        return max;
    return v;
}
