// Binary floating-point numbers of 53 significant bits (the IEEE double
// format's precision), in integer arithmetic: a PC without a coprocessor
// steps lines exactly as one with a coprocessor rounds them.
#pragma once

#include <stdint.h>

// The value is significand * 2^exponent, negated when negative; a non-zero
// significand lies in [2^52, 2^53), zero is a zero significand.
struct BinaryReal {
    uint64_t significand;
    int16_t exponent;
    bool negative;
};

BinaryReal RealFromInteger(int16_t value);
// numerator / denominator rounded to nearest, ties to even; the
// denominator is positive and |numerator| <= denominator.
BinaryReal RealFromRatio(int16_t numerator, int16_t denominator);
// a + b rounded to nearest, ties to even.
BinaryReal AddReals(BinaryReal a, BinaryReal b);
// The nearest whole number, halves away from zero (it must fit in 16 bits).
int16_t RoundRealHalfAway(BinaryReal value);
