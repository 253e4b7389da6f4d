/*
 * Turns rows of the simulated text screen into UTF-8 lines, coloured where the mode asks for it.
 * The dump functions choose the range of rows; each row is cut after its last visible cell, then
 * written with new colours only where the attribute changes.
 */
#include "host/terminal/screen_text.h"

#include "host/sim/display.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "host/terminal/cp437.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

bool IsBlank(uint8_t character) {
    return character == 0x20 || character == 0x00;
}

// Answers 0 for a row with nothing to see. In colour, a space with attribute 17h is kept, as its
// background is 1; with 87h it is dropped, because the top bit is masked off.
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

// The text as it stands in memory, in the monitor's colours (the
// characters shown, whatever the power state).
void AppendRow(std::string& out, int row, ColourMode mode) {
    int last = LastVisibleColumn(row, mode);
    // No attribute is negative, so the first cell always sets its colours.
    int lastAttribute = -1;
    AttributeColours colours(BlinkPhase{}, false);
    for (int column = 1; column <= last; ++column) {
        uint8_t attribute = SimCellAttr(column, row);
        if (mode != ColourMode::None && attribute != lastAttribute) {
            Rgb foreground, background;
            colours.Of(attribute, foreground, background);
            AppendSgrColour(out, false, foreground, mode);
            AppendSgrColour(out, true, background, mode);
            lastAttribute = attribute;
        }
        AppendUtf8(out, Cp437ToUnicode(SimCellChar(column, row)));
    }
    // Resets before the newline, so a background doesn't run into the next line.
    if (mode != ColourMode::None && lastAttribute >= 0)
        out += "\x1b[0m";
    out += "\n";
}

} // namespace

ColourMode ColourModeForStdout() {
    const char* noColour = std::getenv("NO_COLOR");
    // An empty NO_COLOR counts as not set.
    if ((noColour != nullptr && noColour[0] != 0) || !isatty(STDOUT_FILENO))
        return ColourMode::None;
    return TerminalColourMode();
}

ColourMode TerminalColourMode() {
    const char* colourTerm = std::getenv("COLORTERM");
    if (colourTerm != nullptr &&
        (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0))
        return ColourMode::TrueColour;
    return ColourMode::Colour256;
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
    // The cursor's row counts from 0, the dump's from 1: row 4 gives rows 1 to 5, and a cursor
    // below the screen stops at the last row.
    int last = row + 1;
    if (last > SimTextRows())
        last = SimTextRows();
    return DumpTextRows(1, last, mode);
}

std::string DumpWholeScreen(ColourMode mode) {
    return DumpTextRows(1, SimTextRows(), mode);
}
