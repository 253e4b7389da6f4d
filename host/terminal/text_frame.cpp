#include "host/terminal/text_frame.h"

#include "host/sim/sim.h"
#include "host/terminal/cp437.h"
#include "host/terminal/screen_dump.h"

#include <cstdio>

namespace {

bool DisplayDark() {
    return SimScreenOff() || (SimVesaPowerState() & 0xFF00) != 0;
}

bool CursorVisible() {
    uint8_t start, end;
    SimCursorShape(start, end);
    return (start & 0x20) == 0 && (start & 0x1F) <= (end & 0x1F);
}

void MoveTo(std::string& out, int column, int line) {
    char code[32];
    std::snprintf(code, sizeof code, "\x1b[%d;%dH", line + 1, column + 1);
    out += code;
}

// Colours are written only where they change within one update.
struct Pen {
    bool known = false;
    Rgb foreground{0, 0, 0}, background{0, 0, 0};

    void Set(std::string& out, const Rgb& fg, const Rgb& bg, ColourMode mode) {
        if (!known || !(fg == foreground))
            AppendSgrColour(out, false, fg, mode);
        if (!known || !(bg == background))
            AppendSgrColour(out, true, bg, mode);
        known = true;
        foreground = fg;
        background = bg;
    }
};

void Blanks(std::string& out, int count) {
    out.append(count > 0 ? count : 0, ' ');
}

// Everything around the screen in the border colour.
void DrawBorder(std::string& out, const TextFrame& frame, const TerminalGeometry& terminal,
                int left, int top, Pen& pen, ColourMode mode) {
    pen.Set(out, frame.border, frame.border, mode);
    int right = terminal.columns - left - TextFrame::Columns;
    for (int line = 0; line < terminal.lines; ++line) {
        bool screenLine = line >= top && line < top + frame.rows;
        if (screenLine && left == 0 && right == 0)
            continue;
        MoveTo(out, 0, line);
        if (!screenLine) {
            Blanks(out, terminal.columns);
            continue;
        }
        Blanks(out, left);
        if (right > 0) {
            MoveTo(out, left + TextFrame::Columns, line);
            Blanks(out, right);
        }
    }
}

void DrawCells(std::string& out, const TextFrame* before, const TextFrame& now, int left, int top,
               Pen& pen, ColourMode mode) {
    for (int row = 0; row < now.rows; ++row) {
        bool atCursor = false; // the terminal's cursor stands right after the last cell written
        for (int column = 0; column < TextFrame::Columns; ++column) {
            const FrameCell& cell = now.At(column, row);
            if (before != nullptr && before->At(column, row) == cell) {
                atCursor = false;
                continue;
            }
            if (!atCursor)
                MoveTo(out, left + column, top + row);
            pen.Set(out, cell.foreground, cell.background, mode);
            AppendUtf8(out, cell.glyph);
            atCursor = true;
        }
    }
}

void PlaceCursor(std::string& out, const TextFrame& now, int left, int top) {
    if (now.cursorVisible && now.cursorRow < now.rows) {
        MoveTo(out, left + now.cursorColumn, top + now.cursorRow);
        out += "\x1b[?25h";
    } else {
        out += "\x1b[?25l";
    }
}

} // namespace

TextFrame CaptureTextFrame() {
    TextFrame frame;
    frame.rows = SimTextRows();
    frame.cells.resize(static_cast<size_t>(frame.rows) * TextFrame::Columns);
    bool dark = DisplayDark();
    Rgb black{0, 0, 0};
    Rgb palette[16];
    for (int colour = 0; colour < 16; ++colour)
        palette[colour] = dark ? black : TextColourRgb(colour);
    for (int row = 0; row < frame.rows; ++row) {
        for (int column = 0; column < TextFrame::Columns; ++column) {
            uint8_t attribute = SimCellAttr(column + 1, row + 1);
            frame.cells[row * TextFrame::Columns + column] =
                FrameCell{Cp437ToUnicode(SimCellChar(column + 1, row + 1)),
                          palette[attribute & 0x0F], palette[(attribute >> 4) & 0x07]};
        }
    }
    frame.border = dark ? black : DacColourRgb(SimBorderColor());
    uint8_t column, row;
    SimCursor(column, row);
    frame.cursorVisible = !dark && CursorVisible();
    frame.cursorColumn = column < TextFrame::Columns ? column : TextFrame::Columns - 1;
    frame.cursorRow = row;
    return frame;
}

std::string TooSmallMessage(int neededColumns, int neededLines, const TerminalGeometry& terminal) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "The screen needs %d x %d characters; the terminal has %d x %d.", neededColumns,
                  neededLines, terminal.columns, terminal.lines);
    return std::string("\x1b[0m\x1b[H\x1b[2J\x1b[?25l") + text;
}

std::string DrawTextFrame(const TextFrame* before, const TextFrame& now,
                          const TerminalGeometry& terminal, ColourMode mode) {
    if (terminal.columns < TextFrame::Columns || terminal.lines < now.rows)
        return before == nullptr ? TooSmallMessage(TextFrame::Columns, now.rows, terminal) : "";
    if (before != nullptr && before->rows != now.rows)
        before = nullptr;
    if (before != nullptr && *before == now)
        return "";
    int left = (terminal.columns - TextFrame::Columns) / 2;
    int top = (terminal.lines - now.rows) / 2;
    std::string out;
    Pen pen;
    if (before == nullptr || !(before->border == now.border))
        DrawBorder(out, now, terminal, left, top, pen, mode);
    DrawCells(out, before, now, left, top, pen, mode);
    PlaceCursor(out, now, left, top);
    return out;
}
