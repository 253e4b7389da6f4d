// The graphic screens' and the demo's geometry in double-precision
// arithmetic: the tests' reference, which the programs' whole-number
// arithmetic must match pixel for pixel. It uses only the four basic
// operations on doubles.
#pragma once

#include <stdint.h>

const double Pi = 3.14159265358979323846;

// Drops the fraction toward zero (the value must fit in 32 bits).
int32_t Truncate(double value);
// The nearest whole number, halves away from zero.
int32_t RoundHalfAway(double value);
// Sine and cosine of an angle in radians, to within a few units in the last
// place for angles of a few turns.
double Sine(double angle);
double Cosine(double angle);
