#pragma once
// Truncation toward zero that saturates instead of overflowing: positions and
// payload words come from floats that a device or a user may make huge.
#include <cmath>
#include <limits>

inline int truncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The nearest whole number (halves away from zero), saturating the same way:
// a value shown with hundredths must land on its own position, not the one
// below it (-50.1 x 100 is -5009.99... in binary).
inline int roundToInt(double v)
{
    return truncToInt(std::round(v));
}
