// Floating-point helpers the freestanding build has no library for. They use
// only the four basic operations on doubles, so every machine that rounds
// those to double precision gets the same bits, and the demo draws the same
// pixels on all of them.
#pragma once

#include <stdint.h>

// Drops the fraction toward zero (the value must fit in 32 bits).
int32_t Truncate(double value);
// The nearest whole number, halves away from zero.
int32_t RoundHalfAway(double value);
// Sine and cosine of an angle in radians, to within a few units in the last
// place for angles of a few turns.
double Sine(double angle);
double Cosine(double angle);

// Degrees as the demo turns them into radians: times 3.14 (not pi to more
// places), then divided by 180.
double DemoRadians(int32_t degrees);
