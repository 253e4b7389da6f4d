/*
 * Turns rows of the simulated text screen into UTF-8 lines, with colour escapes when the mode asks
 * for them. The public dumps differ only in their row range and share AppendRow, which trims the
 * row, reads its cells from the simulator and resolves colours through the current palette. Rows
 * and columns count from 1.
 */
#include "host/terminal/screen_dump.h"

#include "host/sim/sim.h"
#include "host/terminal/cp437.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

bool IsBlank(uint8_t character) {
    return character == 0x20 || character == 0x00;
}

int SixToEight(int value) {
    return (value & 0x3F) * 255 / 63;
}

// The nearest entry of the xterm 6x6x6 cube or grey ramp.
int Nearest256(const Rgb& c) {
    // The cube's levels are 0, 95 and then steps of 40, so the cut-offs lie about midway: 114
    // gives 95, 115 gives 135.
    auto level = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
    int r = level(c.red), g = level(c.green), b = level(c.blue);
    static const int steps[6] = {0, 95, 135, 175, 215, 255};
    int cube = 16 + 36 * r + 6 * g + b;
    int cubeError =
        std::abs(steps[r] - c.red) + std::abs(steps[g] - c.green) + std::abs(steps[b] - c.blue);
    // The grey ramp runs from 8 to 238 in tens. For 100,100,100 the cube offers 95 (error 15) and
    // grey index 9 offers 98 (error 6), so the result is 241; a tie goes to the cube.
    int grey = (c.red + c.green + c.blue) / 3;
    int greyIndex = grey > 238 ? 23 : (grey < 8 ? 0 : (grey - 8) / 10);
    int greyValue = 8 + 10 * greyIndex;
    int greyError =
        std::abs(greyValue - c.red) + std::abs(greyValue - c.green) + std::abs(greyValue - c.blue);
    return greyError < cubeError ? 232 + greyIndex : cube;
}

void AppendColour(std::string& out, bool background, const Rgb& c, ColourMode mode) {
    char code[48];
    if (mode == ColourMode::TrueColour)
        std::snprintf(code, sizeof code, "\x1b[%d;2;%d;%d;%dm", background ? 48 : 38, c.red,
                      c.green, c.blue);
    else
        std::snprintf(code, sizeof code, "\x1b[%d;5;%dm", background ? 48 : 38, Nearest256(c));
    out += code;
}

// Answers 0 for an empty row. With colour on, a blank on a coloured background counts as visible
// and stops the trimming.
int LastVisibleColumn(int row, ColourMode mode) {
    int last = 80;
    while (last >= 1) {
        uint8_t character = SimCellChar(last, row);
        bool blankBackground = ((SimCellAttr(last, row) >> 4) & 7) == 0;
        if (!IsBlank(character) || (mode != ColourMode::None && !blankBackground))
            break;
        --last;
    }
    return last;
}

void AppendRow(std::string& out, int row, ColourMode mode) {
    int last = LastVisibleColumn(row, mode);
    // No attribute byte equals -1, so with colour on the first cell sets its colours.
    int lastAttribute = -1;
    for (int column = 1; column <= last; ++column) {
        uint8_t attribute = SimCellAttr(column, row);
        if (mode != ColourMode::None && attribute != lastAttribute) {
            AppendColour(out, false, TextColourRgb(attribute & 0x0F), mode);
            AppendColour(out, true, TextColourRgb((attribute >> 4) & 0x07), mode);
            lastAttribute = attribute;
        }
        AppendUtf8(out, Cp437ToUnicode(SimCellChar(column, row)));
    }
    // Reset before the newline, so the last background does not spill into the following line.
    if (mode != ColourMode::None && lastAttribute >= 0)
        out += "\x1b[0m";
    out += "\n";
}

} // namespace

ColourMode ColourModeForStdout() {
    const char* noColour = std::getenv("NO_COLOR");
    if ((noColour != nullptr && noColour[0] != 0) || !isatty(STDOUT_FILENO))
        return ColourMode::None;
    const char* colourTerm = std::getenv("COLORTERM");
    if (colourTerm != nullptr &&
        (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0))
        return ColourMode::TrueColour;
    return ColourMode::Colour256;
}

Rgb TextColourRgb(int colour) {
    uint8_t red, green, blue;
    // Two lookups, as on a VGA: the attribute register picks the DAC entry, so palette changes by
    // the program show in the dump.
    SimDacEntry(SimAttributeRegister(static_cast<uint8_t>(colour & 0x0F)) & 0x3F, red, green, blue);
    return Rgb{SixToEight(red), SixToEight(green), SixToEight(blue)};
}

std::string DumpTextRows(int first, int last, ColourMode mode) {
    std::string out;
    for (int row = first; row <= last; ++row)
        AppendRow(out, row, mode);
    return out;
}

std::string DumpToCursorRow(ColourMode mode) {
    uint8_t column, row;
    SimCursor(column, row);
    // The cursor's row counts from 0; one below the screen is clamped to the last row.
    int last = row + 1;
    if (last > SimTextRows())
        last = SimTextRows();
    return DumpTextRows(1, last, mode);
}

std::string DumpWholeScreen(ColourMode mode) {
    return DumpTextRows(1, SimTextRows(), mode);
}
