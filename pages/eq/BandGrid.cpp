#include "pages/eq/BandGrid.h"

#include "eq/CurveInfo.h"

#include <QtGlobal>
#include <cmath>

namespace {
// The nearest whole number of tenths, within [lo, hi]; a value that is no
// number goes to `fallback`.
int tenths(float v, int lo, int hi, int fallback)
{
    if (!std::isfinite(v))
        return fallback;
    return int(qBound(double(lo), std::round(double(v) * 10.0), double(hi)));
}
}  // namespace

uint8_t BandGrid::gainCode(float db)
{
    return uint8_t(tenths(db, -120, 120, 0) + 120);
}

uint8_t BandGrid::qCode(float q)
{
    return uint8_t(tenths(q, 4, 150, 4));
}

// As a band read back from the amplifier turns its codes into numbers.
float BandGrid::gain(float db)
{
    return float((int(gainCode(db)) - 120) / 10.0);
}

float BandGrid::q(float q)
{
    return float(qCode(q) / 10.0);
}

float BandGrid::frequency(float hz)
{
    if (!std::isfinite(hz))
        return 20.0f;
    return float(qBound(20.0, std::trunc(double(hz) + 0.5), 20000.0));
}

CurveInfo BandGrid::band(const CurveInfo& info)
{
    CurveInfo b = info;
    b.gain = gain(info.gain);
    b.q = q(info.q);
    b.freq = frequency(info.freq);
    return b;
}
