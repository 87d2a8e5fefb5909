/*
 * Works out second-order filter coefficients in the well-known audio EQ cookbook forms, with w0
 * fixed at pi/2 so that only gain and q shape them. Each public function computes six doubles and
 * passes them to normalise, which stores them as floats. Shelf and pass numerators also carry the
 * whole gain as a factor, which the caller has to subtract in dB.
 */
#include "eq/BiquadCoefficients.h"

#include <cmath>

namespace {

// w0 = pi/2: sin w0 = 1, cos w0 as the double the library gives.
constexpr double kCosW0 = 6.123233995736766e-17;
// -2 cos w0 enters as a 32-bit float.
const double kMinus2CosW0 = double(float(-2.0 * kCosW0));
constexpr double kOneMinusCosW0 = 0.9999999999999999;

// a0 is kept as a float and every coefficient divided by that float.
void normalise(BiquadCoefficients* c, double a0, double a1, double a2, double b0, double b1,
               double b2)
{
    // Dividing by the rounded a0 can leave the stored a0 a hair off 1, so users should not assume
    // exactly 1.
    const double n = double(float(a0));
    c->a0 = float(a0 / n);
    c->a1 = float(a1 / n);
    c->a2 = float(a2 / n);
    c->b0 = float(b0 / n);
    c->b1 = float(b1 / n);
    c->b2 = float(b2 / n);
}

}  // namespace

void peakingCoefficients(BiquadCoefficients* c, float, float gain, float q)
{
    // Dividing by 0.357... multiplies q by 2.8: q = 1 gives qw = 2.8 and alpha = 0.179. With gain
    // 0, A is 1 and numerator equals denominator, a flat 0 dB.
    const double qw = double(float(double(q) / 0.35714285714285715));
    const double A = std::pow(10.0, double(gain) / 40.0);
    const double alpha = 1.0 / (2.0 * qw);
    normalise(c, 1.0 + alpha / A, kMinus2CosW0, 1.0 - alpha / A, 1.0 + alpha * A, kMinus2CosW0,
              1.0 - alpha * A);
}

namespace {

// The terms both cookbook shelves share, in the shelf-slope form (S = q).
struct ShelfTerms {
    double A, cs, m, sa;
    ShelfTerms(float gain, float q)
    {
        const double S = q;
        A = std::pow(10.0, double(gain) / 40.0);
        // With q = 1 the slope term vanishes and alpha is 0.707 for any gain. A large q with a
        // large gain makes the root's argument negative and the result NaN.
        const double alpha = 0.5 * std::sqrt((A + 1.0 / A) * (1.0 / S - 1.0) + 2.0);
        cs = kCosW0;
        m = std::pow(10.0, double(gain) / 20.0);
        sa = 2.0 * std::sqrt(A) * alpha;
    }
};

}  // namespace

// For gain 6 the raw level is 12 dB at the low end and 6 dB at the high end; less the gain, that
// is 6 and 0.
void lowShelfCoefficients(BiquadCoefficients* c, float, float gain, float q)
{
    const ShelfTerms t(gain, q);
    const double A = t.A, cs = t.cs, m = t.m, sa = t.sa;
    normalise(c, (A + 1) + (A - 1) * cs + sa, -2.0 * ((A - 1) + (A + 1) * cs),
              (A + 1) + (A - 1) * cs - sa, m * A * ((A + 1) - (A - 1) * cs + sa),
              m * 2.0 * A * ((A - 1) - (A + 1) * cs), m * A * ((A + 1) - (A - 1) * cs - sa));
}

// Mirror image of the low shelf: the signs of the (A - 1) and cs terms swap, so the high end is
// the one raised.
void highShelfCoefficients(BiquadCoefficients* c, float, float gain, float q)
{
    const ShelfTerms t(gain, q);
    const double A = t.A, cs = t.cs, m = t.m, sa = t.sa;
    normalise(c, (A + 1) - (A - 1) * cs + sa, 2.0 * ((A - 1) - (A + 1) * cs),
              (A + 1) - (A - 1) * cs - sa, m * A * ((A + 1) + (A - 1) * cs + sa),
              -2.0 * m * A * ((A - 1) + (A + 1) * cs), m * A * ((A + 1) + (A - 1) * cs - sa));
}

// With q = 0.707 the level at the centre is 3 dB below the gain.
void lowPassCoefficients(BiquadCoefficients* c, float, float gain, float q)
{
    const double alpha = 1.0 / (2.0 * double(q));
    const double g = std::pow(10.0, double(gain) / 20.0);
    normalise(c, 1.0 + alpha, kMinus2CosW0, 1.0 - alpha, g * kOneMinusCosW0 / 2.0,
              g * kOneMinusCosW0, g * kOneMinusCosW0 / 2.0);
}

void highPassCoefficients(BiquadCoefficients* c, float, float gain, float q)
{
    const double alpha = 1.0 / (2.0 * double(q));
    const double g = std::pow(10.0, double(gain) / 20.0);
    // The numerator sums to zero, so the level at phi = 0 is minus infinity.
    normalise(c, 1.0 + alpha, kMinus2CosW0, 1.0 - alpha, g / 2.0, -g, g / 2.0);
}
