/*
 * Computes what one equaliser band adds to a drawn curve, in dB. computeBandTemplate checks the
 * record, gets biquad coefficients for its type, folds them into six terms and evaluates these at
 * 513 positions. computeBandResponse shifts that template to the wanted centre and scales it for
 * slopes other than 12 dB/oct. A band that cannot be drawn comes out as zeros, which leave a sum
 * unchanged.
 */
#include "eq/BandResponse.h"

#include "eq/BiquadCoefficients.h"
#include "eq/CurveInfo.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kHalfStep = 0.006135923151542565;  // pi / 512
constexpr double kPhiFirst = 3.764943479771468e-05; // phi(1)
constexpr double kPhiLast = 3.9999623505652027;     // phi(511)

// Position x stands for the angle w = x * pi / 512. So x = 0 gives 0, the middle 256 gives w =
// pi/2 and phi = 2, and 512 gives w = pi and phi = 4.
double phiAt(double x)
{
    const double s = 2.0 * std::sin(x * kHalfStep * 0.5);
    return s * s;
}

// phi at the whole template positions, which every peaking band samples.
const double* phiTable()
{
    // Built on the first call and shared by later ones; the initialisation of a local static is
    // thread-safe.
    static const auto table = [] {
        std::array<double, kTemplateSize> t{};
        for (int j = 0; j < kTemplateSize; ++j)
            t[j] = phiAt(j);
        return t;
    }();
    return table.data();
}

// |H|^2 of a biquad in dB as a function of phi = 4 sin^2(w/2).
struct MagnitudeTerms {
    double nProd, nMid, nSum2, dProd, dMid, dSum2;

    explicit MagnitudeTerms(const BiquadCoefficients& c)
    {
        // Widened to double before multiplying, because the terms nearly cancel close to a
        // filter's zero.
        const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a0 = c.a0, a1 = c.a1, a2 = c.a2;
        nProd = b0 * b2;
        nMid = b1 * (b0 + b2) + 4.0 * nProd;
        nSum2 = (b0 + b1 + b2) * (b0 + b1 + b2);
        dProd = a0 * a2;
        dMid = a1 * (a0 + a2) + 4.0 * dProd;
        dSum2 = (a0 + a1 + a2) * (a0 + a1 + a2);
    }

    double operator()(double phi) const
    {
        // At phi = 0 this is (b0 + b1 + b2)^2, the level at zero frequency; at phi = 4 it comes to
        // (b0 - b1 + b2)^2, the level at half the sampling rate.
        const double num = phi * (phi * nProd - nMid) + nSum2;
        const double den = phi * (phi * dProd - dMid) + dSum2;
        // At the filter's zero the numerator is 0 (rounding may leave a hair
        // below it): the level there is minus infinity.
        const double n = num > 0 ? 10.0 * std::log10(num) : -std::numeric_limits<double>::infinity();
        return n - 10.0 * std::log10(den);
    }
};

// Template position -> phi for the shelves (inner 120..392) and the pass
// filters (inner 140..372): the transition is compressed around the middle.
double warpedPhi(int j, int inner)
{
    // With inner = 120 the span is 136: j = 188 maps to 68 / 136 * 256 = 128, j = 256 to 256 and j
    // = 392 to 512. Outside 120..392 the level is held flat.
    const double span = kTemplateMiddle - inner;
    if (j < inner)
        return kPhiFirst;
    if (j <= kTemplateMiddle)
        return phiAt(double(j - inner) / span * 256.0);
    if (j <= kTemplateMiddle + (kTemplateMiddle - inner))
        return phiAt(double(j - kTemplateMiddle) / span * 256.0 + 256.0);
    return kPhiLast;
}

bool finiteCoefficients(const BiquadCoefficients& c)
{
    return std::isfinite(c.a0) && std::isfinite(c.a1) && std::isfinite(c.a2)
        && std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2);
}

}  // namespace

// The factor is the slope divided by 12: a point at -6 dB in the template is drawn at -9 dB for an
// 18 dB/oct filter.
float bandSlopeFactor(int filterType)
{
    switch (filterType) {
    case EQ_LPF_24: case EQ_HPF_24: return 2.0f;
    case EQ_HPF_6: case EQ_LPF_6: return 0.5f;
    case EQ_HPF_18: case EQ_LPF_18: return 1.5f;
    case EQ_HPF_30: case EQ_LPF_30: return 2.5f;
    case EQ_HPF_36: case EQ_LPF_36: return 3.0f;
    case EQ_HPF_42: case EQ_LPF_42: return 3.5f;
    case EQ_HPF_48: case EQ_LPF_48: return 4.0f;
    default: return 1.0f;
    }
}

bool computeBandTemplate(int filterType, float freq, float gain, float q, float tmpl[kTemplateSize])
{
    // Filled first, so that each early return leaves a flat template.
    std::fill(tmpl, tmpl + kTemplateSize, 0.0f);
    if (filterType < EQ_PEAK || filterType > EQ_LPF_48)
        return false;
    // The bypass test runs before the validity test, so a high-pass at 0 Hz is dropped silently
    // while a peak at 0 Hz is logged.
    const bool lowPass = isLowPassFilter(filterType);
    const bool highPass = isHighPassFilter(filterType);
    // A bypassed crossover sits beyond the audible range and draws nothing.
    if ((lowPass && freq >= 20600.0f) || (highPass && double(freq) <= 19.7))
        return false;
    // A record that no filter can be made of (an unset band, a corrupted
    // preset) is drawn flat instead of turning the whole sum into NaN.
    if (!std::isfinite(q) || q <= 0 || !std::isfinite(gain) || !std::isfinite(freq) || freq <= 0) {
        qWarning() << "EQ band not drawn, invalid record: type" << filterType << "freq" << freq
                   << "gain" << gain << "q" << q;
        return false;
    }

    BiquadCoefficients c;
    switch (filterType) {
    case EQ_PEAK: peakingCoefficients(&c, freq, gain, q); break;
    case EQ_LOW_SHELF: lowShelfCoefficients(&c, freq, gain, q); break;
    case EQ_HIGH_SHELF: highShelfCoefficients(&c, freq, gain, q); break;
    default:
        if (lowPass)
            lowPassCoefficients(&c, freq, gain, q);
        else
            highPassCoefficients(&c, freq, gain, q);
        break;
    }
    // Finite input can still fail: a shelf with gain 20 and q 10 takes the square root of about
    // -1.13 in ShelfTerms and gets NaN.
    if (!finiteCoefficients(c)) {
        qWarning() << "EQ band not drawn, filter out of range: type" << filterType << "freq"
                   << freq << "gain" << gain << "q" << q;
        return false;
    }

    const MagnitudeTerms m(c);
    if (filterType == EQ_PEAK) {
        const double* phi = phiTable();
        for (int j = 0; j < kTemplateSize; ++j)
            tmpl[j] = float(m(phi[j]));
    } else {
        // The shelf and pass coefficients carry an extra factor of gain dB, which the loop below
        // takes off again; the peaking ones do not.
        const int inner = (filterType == EQ_LOW_SHELF || filterType == EQ_HIGH_SHELF) ? 120 : 140;
        for (int j = 0; j < kTemplateSize; ++j)
            tmpl[j] = float(m(warpedPhi(j, inner)) - double(gain));
    }
    for (int j = 0; j < kTemplateSize; ++j) {
        // Tests for NaN only: minus infinity is a valid level at a filter's zero and stays.
        if (std::isnan(tmpl[j])) {
            qWarning() << "EQ band not drawn, no response: type" << filterType << "freq" << freq
                       << "gain" << gain << "q" << q;
            std::fill(tmpl, tmpl + kTemplateSize, 0.0f);
            return false;
        }
    }
    return true;
}

void computeBandResponse(int filterType, float freq, float gain, float q,
                         float out[kCurvePointCount], int centre)
{
    float tmpl[kTemplateSize];
    if (!computeBandTemplate(filterType, freq, gain, q, tmpl)) {
        std::fill(out, out + kCurvePointCount, 0.0f);
        return;
    }
    for (int i = 0; i < kCurvePointCount; ++i) {
        // With centre 100, point 100 reads tmpl[256], point 0 reads tmpl[156], and point 400 would
        // read 556 and is held at 511. tmpl[512] is never read.
        const int j = std::min(std::max(kTemplateMiddle + i - centre, 0), kCurvePointCount - 1);
        out[i] = tmpl[j];
    }
    const float factor = bandSlopeFactor(filterType);
    // Relies on the order of the codes: one with a factor other than 1 must lie above EQ_HPF_12 to
    // be scaled.
    if (filterType > EQ_HPF_12) {
        for (int i = 0; i < kCurvePointCount; ++i)
            out[i] *= factor;
    }
}
