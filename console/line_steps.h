// Straight lines drawn in equal steps along the longer axis: each step adds
// the per-step fraction to a binary real of double precision and rounds the
// sum to the nearest pixel, halves away from zero. Lines whose steps are
// whole pixels (level, upright, diagonal) step in plain integers.
#pragma once

#include <stdint.h>

#include "console/binary_real.h"

// One coordinate of a line.
struct LineCoordinate {
    BinaryReal position;
    BinaryReal step;
    int16_t whole;
    int16_t wholeStep;
    bool inWholes;
};

LineCoordinate StartLineCoordinate(int16_t start, int16_t delta, int16_t steps);
// The next step's pixel coordinate.
int16_t NextLineCoordinate(LineCoordinate& coordinate);

typedef void (*LinePixel)(int16_t x, int16_t y, uint8_t colour);

// The pixel at (x1, y1), then one a step up to (x2, y2).
void DrawSteppedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
                     LinePixel pixel);
