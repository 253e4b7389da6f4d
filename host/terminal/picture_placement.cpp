/*
 * Fits a 4:3 picture into the terminal's cell grid by working in pixels and rounding down to whole
 * cells, and builds the escape text for cursor moves and for terminals that are too small.
 */
#include "host/terminal/picture_placement.h"

#include <algorithm>

namespace {

const int DefaultCellWidth = 10;
const int DefaultCellHeight = 20;

std::string TooSmallText(int columns) {
    const std::string needs = std::to_string(MinViewColumns) + "x" + std::to_string(MinViewRows);
    const std::string texts[] = {"Too small: the graphic screen needs " + needs + " cells",
                                 "Too small: needs " + needs, "Too small", needs};
    // The texts run from longest to shortest (47, 22, 9 and 5 characters), so the first that fits
    // is the longest; below 5 columns nothing is shown.
    for (const std::string& text : texts)
        if (static_cast<int>(text.size()) <= columns)
            return text;
    return "";
}

} // namespace

bool GraphicsViewFits(const TerminalGeometry& terminal) {
    return terminal.columns >= MinViewColumns && terminal.lines >= MinViewRows;
}

Placement PlacePicture(const TerminalGeometry& terminal) {
    int cw = terminal.cellWidth > 0 ? terminal.cellWidth : DefaultCellWidth;
    int ch = terminal.cellHeight > 0 ? terminal.cellHeight : DefaultCellHeight;
    int columns = terminal.columns;
    // Full width is tried first and gives way only if the rows overflow. With 80x25 cells of 10x20
    // pixels it needs 30 rows, so 25 rows are used with 66 columns, starting at column 8.
    int rows = std::max(1, columns * cw * 3 / (4 * ch));
    if (rows > terminal.lines) {
        rows = terminal.lines;
        columns = std::max(1, rows * ch * 4 / (3 * cw));
    }
    return Placement{(terminal.columns - columns) / 2 + 1,
                     (terminal.lines - rows) / 2 + 1,
                     columns,
                     rows,
                     cw,
                     ch};
}

std::string GraphicsTooSmall(int columns) {
    return "\x1b[0m\x1b[2J\x1b[?25l" + CursorTo(1, 1) + TooSmallText(columns);
}

std::string CursorTo(int column, int row) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}
