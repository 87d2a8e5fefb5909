#pragma once
// One point of a band's curve.
struct CurvePoint {
    float x = 0;     // pixel column
    float y = 0;     // unused
    float freq = 0;  // Hz; NaN for the last point (it lies on the grid's end)
    float dB = 0;    // this band's contribution
};
