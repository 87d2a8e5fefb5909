#pragma once
// The by-value record a grid point is made from.
#include <QString>

enum AxisKind : int {
    AXIS_LEVEL = 0,
    AXIS_FREQUENCY = 1,
    AXIS_BOTH = 2,
};

struct CoordinatePoint {
    float ratio = 0;   // position as a fraction of the plot size
    int pixel = 0;     // from the plot's left edge (frequency) or bottom edge, upwards (level)
    int other = 0;     // the plot height at the build
    QString label;
    int axisKind = AXIS_FREQUENCY;
    float value = 0;   // Hz or dB

    CoordinatePoint() = default;
    CoordinatePoint(float r, int p, int o, const QString& l, int kind, float v)
        : ratio(r), pixel(p), other(o), label(l), axisKind(kind), value(v)
    {
    }
};

inline CoordinatePoint makeCoordinatePoint(float ratio, int pixel, const QString& label,
                                           int axisKind, float value, int other)
{
    return CoordinatePoint(ratio, pixel, other, label, axisKind, value);
}
