#pragma once
// Pixel positions come out of float conversions that may be out of range or
// NaN (outside the grid); converting those straight to int is undefined.
#include <cmath>

inline int truncPixel(double v)
{
    if (std::isnan(v))
        return 0;
    if (v > 1e6)
        return 1000000;
    if (v < -1e6)
        return -1000000;
    return int(v);
}
