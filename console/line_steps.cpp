/*
 * Steps a line's x and y separately and hands each rounded pixel to a callback.
 * StartLineCoordinate picks whole-number or binary real stepping; for the latter PlanBinade works
 * out a fixed significand change, which NextLineCoordinate applies until StepAcrossBinade has to
 * add in full and plan again.
 */
#include "console/line_steps.h"

namespace {

int16_t Magnitude(int16_t value) {
    return value < 0 ? static_cast<int16_t>(-value) : value;
}

// The step in units of the position's last place: its whole part, rounded
// by the fraction (over a half: one more; exactly a half: a tie).
void PlanBinade(LineCoordinate& c) {
    // From position 100 (exponent -46) with step 1/3 (exponent -54) the shift is 8: the step's low
    // 8 bits fall below the position's last place.
    int16_t shift = static_cast<int16_t>(c.position.exponent - c.step.exponent);
    // Positions from 2^-8 to 2^52 round to pixels by one shift.
    c.pixelShift = static_cast<int16_t>(-c.position.exponent);
    c.inBinade =
        c.position.significand != 0 && shift > 0 && c.pixelShift >= 1 && c.pixelShift <= 60;
    if (!c.inBinade)
        return;
    uint64_t significand = c.step.significand;
    // These values stand for a shift of 64 or more, which C++ does not define on 64 bits; the step
    // is then too small to count.
    uint64_t whole = 0, fraction = significand, half = 0;
    if (shift < 64) {
        whole = significand >> shift;
        fraction = significand & ((uint64_t{1} << shift) - 1);
        half = uint64_t{1} << (shift - 1);
    }
    bool overHalf = shift < 64 && fraction > half;
    c.tie = shift < 64 && fraction == half;
    // With shift 2, a significand of 7 gives 1 and fraction 3, over the half of 2, so 2; a 6 is a
    // tie and stays 1, left for the stepping to make even.
    c.increment = whole + (overHalf ? 1 : 0);
    c.growing = c.position.negative == c.step.negative;
}

} // namespace

LineCoordinate StartLineCoordinate(int16_t start, int16_t delta, int16_t steps) {
    LineCoordinate coordinate{};
    coordinate.whole = start;
    // steps must be positive and at least the magnitude of delta, as RealFromRatio requires.
    coordinate.inWholes = delta == 0 || Magnitude(delta) == steps;
    if (coordinate.inWholes) {
        coordinate.wholeStep = delta == 0 ? 0 : delta < 0 ? -1 : 1;
    } else {
        coordinate.position = RealFromInteger(start);
        coordinate.step = RealFromRatio(delta, steps);
        PlanBinade(coordinate);
    }
    return coordinate;
}

int16_t StepAcrossBinade(LineCoordinate& coordinate) {
    coordinate.position = AddReals(coordinate.position, coordinate.step);
    PlanBinade(coordinate);
    return RoundRealHalfAway(coordinate.position);
}

void DrawSteppedLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
                     LinePixel pixel) {
    int16_t dx = static_cast<int16_t>(x2 - x1);
    int16_t dy = static_cast<int16_t>(y2 - y1);
    int16_t steps = Magnitude(dx) > Magnitude(dy) ? Magnitude(dx) : Magnitude(dy);
    pixel(x1, y1, colour);
    if (steps == 0)
        return;
    LineCoordinate x = StartLineCoordinate(x1, dx, steps);
    LineCoordinate y = StartLineCoordinate(y1, dy, steps);
    // From (0, 0) to (4, 2) y runs 0.5, 1, 1.5, 2 and is drawn at 1, 1, 2, 2.
    for (int16_t i = 0; i < steps; ++i) {
        int16_t px = NextLineCoordinate(x);
        pixel(px, NextLineCoordinate(y), colour);
    }
}
