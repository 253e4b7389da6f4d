#include "tests/reference/float_reference.h"

namespace {

// Pi / 2 in two parts: the first has its low bits clear, so a small multiple
// of it is exact and the reduction loses nothing to cancellation.
const double HalfPiHigh = 1.57079632673412561417e+00;
const double HalfPiLow = 6.07710050650619224932e-11;
const double TwoOverPi = 6.36619772367581382433e-01;

// Taylor series around 0, good on [-pi/4, pi/4].
double SineNearZero(double x) {
    double x2 = x * x;
    double p = -7.6471637318198164759e-13;  // -1/15!
    p = p * x2 + 1.6059043836821614599e-10; // 1/13!
    p = p * x2 - 2.5052108385441718775e-08; // -1/11!
    p = p * x2 + 2.7557319223985890653e-06; // 1/9!
    p = p * x2 - 1.9841269841269841253e-04; // -1/7!
    p = p * x2 + 8.3333333333333332177e-03; // 1/5!
    p = p * x2 - 1.6666666666666665741e-01; // -1/3!
    return x + x * x2 * p;
}

double CosineNearZero(double x) {
    double x2 = x * x;
    double p = 4.7794773323873852974e-14;   // 1/16!
    p = p * x2 - 1.1470745597729724714e-11; // -1/14!
    p = p * x2 + 2.0876756987868098979e-09; // 1/12!
    p = p * x2 - 2.7557319223985888276e-07; // -1/10!
    p = p * x2 + 2.4801587301587301566e-05; // 1/8!
    p = p * x2 - 1.3888888888888889419e-03; // -1/6!
    p = p * x2 + 4.1666666666666664354e-02; // 1/4!
    p = p * x2 - 0.5;                       // -1/2!
    return 1.0 + x2 * p;
}

// sin(quarter * pi/2 + rest) for rest in [-pi/4, pi/4].
double SineOfQuarters(int32_t quarter, double rest) {
    switch (quarter & 3) {
    case 0:
        return SineNearZero(rest);
    case 1:
        return CosineNearZero(rest);
    case 2:
        return -SineNearZero(rest);
    default:
        return -CosineNearZero(rest);
    }
}

// sin(angle) for angle >= 0, shifted by a number of quarter turns.
double SineShifted(double angle, int32_t extraQuarters) {
    int32_t quarter = Truncate(angle * TwoOverPi + 0.5);
    double rest = (angle - quarter * HalfPiHigh) - quarter * HalfPiLow;
    return SineOfQuarters(quarter + extraQuarters, rest);
}

} // namespace

int32_t Truncate(double value) {
    return static_cast<int32_t>(value);
}

int32_t RoundHalfAway(double value) {
    int32_t whole = Truncate(value);
    double fraction = value - whole; // exact
    if (fraction >= 0.5)
        return whole + 1;
    if (fraction <= -0.5)
        return whole - 1;
    return whole;
}

double Sine(double angle) {
    if (angle < 0)
        return -SineShifted(-angle, 0);
    return SineShifted(angle, 0);
}

double Cosine(double angle) {
    if (angle < 0)
        angle = -angle;
    return SineShifted(angle, 1);
}
