#include "console/line_steps.h"

namespace {

int16_t Magnitude(int16_t value) {
    return value < 0 ? static_cast<int16_t>(-value) : value;
}

} // namespace

LineCoordinate StartLineCoordinate(int16_t start, int16_t delta, int16_t steps) {
    LineCoordinate coordinate{};
    coordinate.whole = start;
    coordinate.inWholes = delta == 0 || Magnitude(delta) == steps;
    if (coordinate.inWholes) {
        coordinate.wholeStep = delta == 0 ? 0 : delta < 0 ? -1 : 1;
    } else {
        coordinate.position = RealFromInteger(start);
        coordinate.step = RealFromRatio(delta, steps);
    }
    return coordinate;
}

int16_t NextLineCoordinate(LineCoordinate& coordinate) {
    if (coordinate.inWholes) {
        coordinate.whole = static_cast<int16_t>(coordinate.whole + coordinate.wholeStep);
        return coordinate.whole;
    }
    coordinate.position = AddReals(coordinate.position, coordinate.step);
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
    for (int16_t i = 0; i < steps; ++i) {
        int16_t px = NextLineCoordinate(x);
        pixel(px, NextLineCoordinate(y), colour);
    }
}
