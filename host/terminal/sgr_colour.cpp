/*
 * Writes a colour as an SGR sequence, either with its exact components or as a palette index found
 * by comparing the best colour-cube entry with the best grey.
 */
#include "host/terminal/sgr_colour.h"

#include <cstdio>
#include <cstdlib>

int Nearest256(const Rgb& c) {
    // The limits lie midway between neighbouring steps: 154 gives level 2 (135), 155 gives level 3
    // (175).
    auto level = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
    int r = level(c.red), g = level(c.green), b = level(c.blue);
    static const int steps[6] = {0, 95, 135, 175, 215, 255};
    int cube = 16 + 36 * r + 6 * g + b;
    int cubeError =
        std::abs(steps[r] - c.red) + std::abs(steps[g] - c.green) + std::abs(steps[b] - c.blue);
    int grey = (c.red + c.green + c.blue) / 3;
    int greyIndex = grey > 238 ? 23 : (grey < 8 ? 0 : (grey - 8) / 10);
    int greyValue = 8 + 10 * greyIndex;
    int greyError =
        std::abs(greyValue - c.red) + std::abs(greyValue - c.green) + std::abs(greyValue - c.blue);
    // A tie goes to the cube. For 128,128,128 the cube's 135 is off by 21 in all and grey 12 is
    // exact, so the answer is 244.
    return greyError < cubeError ? 232 + greyIndex : cube;
}

void AppendSgrColour(std::string& out, bool background, const Rgb& c, ColourMode mode) {
    char code[48];
    if (mode == ColourMode::TrueColour)
        std::snprintf(code, sizeof code, "\x1b[%d;2;%d;%d;%dm", background ? 48 : 38, c.red,
                      c.green, c.blue);
    else if (mode == ColourMode::Colour256)
        std::snprintf(code, sizeof code, "\x1b[%d;5;%dm", background ? 48 : 38, Nearest256(c));
    else
        return;
    out += code;
}
