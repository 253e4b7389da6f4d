/*
 * Builds the escape text that takes a terminal from one captured frame to the next, and hands it
 * back as a string without writing it anywhere. CaptureTextFrame takes the snapshot; DrawTextFrame
 * compares it with the earlier one and appends border, LED strip, cells and cursor to one string.
 * That order matters: the border paints over the line the strip uses, and every write moves the
 * terminal's cursor, so placing it comes last. The steps share one Pen, new for each update, so no
 * colour is assumed from earlier output.
 */
#include "host/terminal/text_frame.h"

#include "host/sim/keyboard.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "host/terminal/cp437.h"
#include "host/terminal/screen_text.h"

#include <cstdio>
#include <cstring>

namespace {

const Rgb NoteGrey{85, 85, 85};
const Rgb LedLit{85, 255, 85};

void MoveTo(std::string& out, int column, int line) {
    char code[32];
    std::snprintf(code, sizeof code, "\x1b[%d;%dH", line + 1, column + 1);
    out += code;
}

// Colours are written only where they change within one update.
struct Pen {
    // False until the first Set, which therefore writes both colours whatever the terminal had
    // before.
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

// A negative count must become 0 here: converted to append's unsigned size it would be enormous.
void Blanks(std::string& out, int count) {
    out.append(count > 0 ? count : 0, ' ');
}

// Up to this many border cells are written as blanks; a larger border is
// painted with the terminal's erase functions, which fill with the
// background colour: a border change then costs the same at any size.
const int BorderBlanksLimit = 2000;

// Relies on DrawBorder having set the background colour already, since the erase functions fill
// with it.
void EraseBorder(std::string& out, const TextFrame& frame, const TerminalGeometry& terminal,
                 int left, int top, int right) {
    char code[32];
    if (top > 0) {
        MoveTo(out, terminal.columns - 1, top - 1);
        out += "\x1b[1J"; // from the top of the screen to here
    }
    for (int line = top; line < top + frame.rows; ++line) {
        if (left > 0) {
            MoveTo(out, 0, line);
            std::snprintf(code, sizeof code, "\x1b[%dX", left);
            out += code;
        }
        // With no right margin the move would be held at the last column, and the erase would wipe
        // the screen's own last cell.
        if (right > 0) {
            MoveTo(out, left + TextFrame::Columns, line);
            out += "\x1b[K";
        }
    }
    if (top + frame.rows < terminal.lines) {
        MoveTo(out, 0, top + frame.rows);
        out += "\x1b[J"; // from here to the end of the screen
    }
}

// Everything around the screen in the border colour.
void DrawBorder(std::string& out, const TextFrame& frame, const TerminalGeometry& terminal,
                int left, int top, Pen& pen, ColourMode mode) {
    pen.Set(out, frame.border, frame.border, mode);
    // An odd spare column goes to the right: 101 columns give left 10 and right 11.
    int right = terminal.columns - left - TextFrame::Columns;
    // For 25 rows, a 100x30 terminal has 3000 - 2000 = 1000 border cells and gets blanks; 132x50
    // has 4600 and is erased.
    if (terminal.columns * terminal.lines - TextFrame::Columns * frame.rows > BorderBlanksLimit) {
        EraseBorder(out, frame, terminal, left, top, right);
        return;
    }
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

// A non-null before must have as many rows as now, because At does not check its index;
// DrawTextFrame sees to that.
void DrawCells(std::string& out, const TextFrame* before, const TextFrame& now, int left, int top,
               Pen& pen, ColourMode mode) {
    for (int row = 0; row < now.rows; ++row) {
        bool atCursor = false; // the terminal's cursor stands right after the last cell written
        for (int column = 0; column < TextFrame::Columns; ++column) {
            const FrameCell& cell = now.At(column, row);
            if (before != nullptr && before->At(column, row) == cell) {
                // A skipped cell leaves the terminal's cursor behind, so the next changed cell
                // needs a move: changes in columns 3, 4 and 7 cost two moves.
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

// The LEDs sit at the right end of the terminal's last line, when the
// screen leaves that line free.
void DrawLedStrip(std::string& out, const TextFrame& now, const TerminalGeometry& terminal,
                  Pen& pen, ColourMode mode) {
    if (terminal.lines <= now.rows)
        return;
    std::string strip = LedStrip;
    MoveTo(out, terminal.columns - static_cast<int>(strip.size()), terminal.lines - 1);
    // The order must match the words in LedStrip, which the loop cuts at the spaces: 0 to 3, 4 to
    // 8, then 9 to the end.
    static const uint8_t bits[3] = {2, 4, 1}; // Num, Caps, Scroll
    size_t at = 0;
    for (uint8_t bit : bits) {
        size_t end = strip.find(' ', at);
        if (end == std::string::npos)
            end = strip.size();
        pen.Set(out, (now.leds & bit) ? LedLit : NoteGrey, now.border, mode);
        out += strip.substr(at, end - at);
        if (end < strip.size()) {
            out += ' ';
            ++end;
        }
        at = end;
    }
}

void PlaceCursor(std::string& out, const TextFrame& now, int left, int top) {
    // A cursor below the last row is hidden, not moved onto the screen.
    if (now.cursorVisible && now.cursorRow < now.rows) {
        MoveTo(out, left + now.cursorColumn, top + now.cursorRow);
        out += "\x1b[?25h";
    } else {
        out += "\x1b[?25l";
    }
}

} // namespace

TextFrame CaptureTextFrame(BlinkPhase phase) {
    MonitorText text = CaptureMonitorText(phase);
    TextFrame frame;
    frame.rows = text.rows;
    frame.cells.reserve(text.cells.size());
    for (const MonitorCell& cell : text.cells)
        frame.cells.push_back(
            FrameCell{Cp437ToUnicode(cell.character), cell.foreground, cell.background});
    frame.border = text.border;
    frame.cursorVisible = text.cursorVisible;
    // The column is held to 79 at most, while the row is kept as it is for PlaceCursor to judge.
    frame.cursorColumn =
        text.cursorColumn < TextFrame::Columns ? text.cursorColumn : TextFrame::Columns - 1;
    frame.cursorRow = text.cursorRow;
    frame.leds = SimKeyboardLeds();
    return frame;
}

const char* const LedStrip = "Num Caps Scroll";

// From the longest to the shortest: the message is the longest that fits
// the terminal's width, never cut inside a word.
const char* const TooSmallForms[] = {
    "The screen needs %d x %d characters; the terminal has %d x %d.",
    "The screen needs %d x %d; the terminal has %d x %d.",
    "Needs %d x %d, has %d x %d.",
    "Needs %d x %d",
    "%d x %d",
    "%dx%d",
};

std::string TooSmallMessage(int neededColumns, int neededLines, const TerminalGeometry& terminal) {
    std::string fitting;
    for (const char* form : TooSmallForms) {
        char text[160];
        // Shorter forms ignore the surplus arguments. For 80x25 on a 40x20 terminal the first two
        // forms are too long and "Needs 80 x 25, has 40 x 20." fits with 27 characters.
        std::snprintf(text, sizeof text, form, neededColumns, neededLines, terminal.columns,
                      terminal.lines);
        if (static_cast<int>(std::strlen(text)) <= terminal.columns) {
            fitting = text;
            break;
        }
    }
    // Colours are reset before the erase so that it fills with the default background. If no form
    // fits, the screen is still cleared.
    return "\x1b[0m\x1b[H\x1b[2J\x1b[?25l" + fitting;
}

bool TextFrameFits(int rows, const TerminalGeometry& terminal) {
    return terminal.columns >= TextFrame::Columns && terminal.lines >= rows;
}

std::string DrawTextFrame(const TextFrame* before, const TextFrame& now,
                          const TerminalGeometry& terminal, ColourMode mode) {
    // The message goes out only on a full redraw, so later frames do not repeat it.
    if (!TextFrameFits(now.rows, terminal))
        return before == nullptr ? TooSmallMessage(TextFrame::Columns, now.rows, terminal) : "";
    // Another row count moves the centred screen, so the old cells are no guide: on 60 lines,
    // going from 25 to 50 rows moves top from 17 to 5.
    if (before != nullptr && before->rows != now.rows)
        before = nullptr;
    if (before != nullptr && *before == now)
        return "";
    int left = (terminal.columns - TextFrame::Columns) / 2;
    int top = (terminal.lines - now.rows) / 2;
    std::string out;
    Pen pen;
    bool borderChanged = before == nullptr || !(before->border == now.border);
    if (borderChanged)
        DrawBorder(out, now, terminal, left, top, pen, mode);
    // A redrawn border has wiped the strip. Testing borderChanged first also keeps a null before
    // from being read.
    if (borderChanged || before->leds != now.leds)
        DrawLedStrip(out, now, terminal, pen, mode);
    DrawCells(out, before, now, left, top, pen, mode);
    PlaceCursor(out, now, left, top);
    return out;
}
