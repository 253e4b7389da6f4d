#include "mixer/graphics/trig.h"

#include <stdint.h>

namespace {

// pi/2 in two parts, so that subtracting multiples of it loses nothing for
// the small multiples the screens use.
const double HalfPiHigh = 1.57079632673412561417;
const double HalfPiLow = 6.07710050650619224932e-11;

// Taylor series on [-pi/4, pi/4], in powers of r^2 from the highest; the
// first term left out is below 1e-18.
const double SineTerms[] = {1.0 / 355687428096000.0,
                            1.0 / 1307674368000.0,
                            1.0 / 6227020800.0,
                            1.0 / 39916800.0,
                            1.0 / 362880.0,
                            1.0 / 5040.0,
                            1.0 / 120.0,
                            1.0 / 6.0,
                            1.0};
const double CosineTerms[] = {1.0 / 6402373705728000.0,
                              1.0 / 20922789888000.0,
                              1.0 / 87178291200.0,
                              1.0 / 479001600.0,
                              1.0 / 3628800.0,
                              1.0 / 40320.0,
                              1.0 / 720.0,
                              1.0 / 24.0,
                              1.0 / 2.0,
                              1.0};

// terms[0] x^n - terms[1] x^(n-1) + ... with alternating signs, by Horner's rule.
template <int Count> double AlternatingSeries(const double (&terms)[Count], double x) {
    double sum = terms[0];
    for (int i = 1; i < Count; ++i)
        sum = sum * -x + terms[i];
    return sum;
}

double SineNear(double r) {
    return r * AlternatingSeries(SineTerms, r * r);
}

double CosineNear(double r) {
    return AlternatingSeries(CosineTerms, r * r);
}

// The sine of quarter * pi/2 + r, for r within pi/4.
double SineOfQuadrant(int32_t quarter, double r) {
    switch (quarter & 3) {
    case 0:
        return SineNear(r);
    case 1:
        return CosineNear(r);
    case 2:
        return -SineNear(r);
    default:
        return -CosineNear(r);
    }
}

int32_t NearestQuarter(double radians) {
    double quarters = radians / (Pi / 2);
    return static_cast<int32_t>(quarters < 0 ? quarters - 0.5 : quarters + 0.5);
}

double Remainder(double radians, int32_t quarter) {
    return (radians - quarter * HalfPiHigh) - quarter * HalfPiLow;
}

} // namespace

double Sine(double radians) {
    int32_t quarter = NearestQuarter(radians);
    return SineOfQuadrant(quarter, Remainder(radians, quarter));
}

double Cosine(double radians) {
    // cos(x) = sin(x + pi/2): one more quarter turn, the same remainder.
    int32_t quarter = NearestQuarter(radians);
    return SineOfQuadrant(quarter + 1, Remainder(radians, quarter));
}
