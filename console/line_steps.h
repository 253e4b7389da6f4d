// Straight lines drawn in equal steps along the longer axis: each step adds
// the per-step fraction to a binary real of double precision and rounds the
// sum to the nearest pixel, halves away from zero. Lines whose steps are
// whole pixels (level, upright, diagonal) step in plain integers.
#pragma once

#include <stdint.h>

#include "console/binary_real.h"

// One coordinate of a line. While the position stays in one binade (one
// exponent), a step changes its significand by a fixed amount, one more or
// less on a tie to even; only at a binade's edge does a step take the
// whole addition.
struct LineCoordinate {
    BinaryReal position;
    BinaryReal step;
    uint64_t increment; // significand units a step, the fraction rounded
    bool inBinade;      // increment holds for the position's exponent
    bool growing;       // the magnitude grows (the signs agree)
    bool tie;           // the fraction is exactly one half: ties to even
    int16_t pixelShift; // the position's binary places below its units
    int16_t whole;
    int16_t wholeStep;
    bool inWholes;
};

LineCoordinate StartLineCoordinate(int16_t start, int16_t delta, int16_t steps);
// A step that takes the whole addition; answers its pixel coordinate.
int16_t StepAcrossBinade(LineCoordinate& coordinate);

// The next step's pixel coordinate. The steps inside a binade are written
// here, so that a line's loop has them without a call.
inline int16_t NextLineCoordinate(LineCoordinate& c) {
    if (c.inWholes) {
        c.whole = static_cast<int16_t>(c.whole + c.wholeStep);
        return c.whole;
    }
    if (!c.inBinade)
        return StepAcrossBinade(c);
    uint64_t m = c.position.significand;
    if (c.growing) {
        if (m + c.increment >= (uint64_t{1} << 53) - 1)
            return StepAcrossBinade(c);
        m += c.increment;
        if (c.tie && (m & 1) != 0)
            ++m;
    } else {
        if (m < (uint64_t{1} << 52) + c.increment + 1)
            return StepAcrossBinade(c);
        m -= c.increment;
        if (c.tie && (m & 1) != 0)
            --m;
    }
    c.position.significand = m;
    // Halves away from zero: add half a unit, drop the places.
    int16_t whole = static_cast<int16_t>((m + (uint64_t{1} << (c.pixelShift - 1))) >> c.pixelShift);
    return c.position.negative ? static_cast<int16_t>(-whole) : whole;
}

typedef void (*LinePixel)(int16_t x, int16_t y, uint8_t colour);

// The pixel at (x1, y1), then one a step up to (x2, y2).
void DrawSteppedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
                     LinePixel pixel);
