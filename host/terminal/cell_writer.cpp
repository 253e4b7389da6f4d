#include "host/terminal/cell_writer.h"

#include "host/terminal/cp437.h"

#include <cstdio>

namespace {

// One escape sequence being chosen among others by its length.
struct Move {
    char text[32];
    int length = 1000;

    void Consider(const char* candidate) {
        int n = 0;
        while (candidate[n] != 0)
            ++n;
        if (n < length) {
            std::snprintf(text, sizeof text, "%s", candidate);
            length = n;
        }
    }
};

// "ESC[nX", the 1 left out: it is every such sequence's default.
void Relative(char* text, size_t size, const char* prefix, int n, char final) {
    if (n == 1)
        std::snprintf(text, size, "%s\x1b[%c", prefix, final);
    else
        std::snprintf(text, size, "%s\x1b[%d%c", prefix, n, final);
}

void Absolute(char* text, size_t size, int column, int line) {
    if (column == 0 && line == 0)
        std::snprintf(text, size, "\x1b[H");
    else if (column == 0)
        std::snprintf(text, size, "\x1b[%dH", line + 1);
    else
        std::snprintf(text, size, "\x1b[%d;%dH", line + 1, column + 1);
}

void AppendColour(std::string& out, bool background, int code, ColourMode mode) {
    char text[24];
    if (mode == ColourMode::TrueColour)
        std::snprintf(text, sizeof text, "%d;2;%d;%d;%d", background ? 48 : 38, code >> 16,
                      (code >> 8) & 0xFF, code & 0xFF);
    else
        std::snprintf(text, sizeof text, "%d;5;%d", background ? 48 : 38, code);
    out += text;
}

} // namespace

void CellWriter::Forget() {
    cursorKnown = false;
    wrapPending = false;
    pen = Pen::Unknown;
    foregroundKnown = backgroundKnown = false;
}

void CellWriter::SetMode(ColourMode colourMode) {
    if (colourMode != mode)
        pen = Pen::Unknown;
    mode = colourMode;
}

bool CellWriter::At(int atColumn, int atLine) const {
    return cursorKnown && !wrapPending && column == atColumn && line == atLine;
}

int CellWriter::ColumnIn(int inLine) const {
    return cursorKnown && !wrapPending && line == inLine ? column : -1;
}

void CellWriter::MoveTo(std::string& out, int toColumn, int toLine, int lines) {
    if (At(toColumn, toLine))
        return;
    Move best;
    char text[32];
    auto relative = [&](const char* prefix, int n, char final) {
        Relative(text, sizeof text, prefix, n, final);
        best.Consider(text);
    };
    Absolute(text, sizeof text, toColumn, toLine);
    best.Consider(text);
    if (cursorKnown && toLine == line) {
        std::snprintf(text, sizeof text, toColumn == 0 ? "\x1b[G" : "\x1b[%dG", toColumn + 1);
        best.Consider(text);
        if (toColumn == 0)
            best.Consider("\r");
        else
            relative("\r", toColumn, 'C');
        // Waiting to wrap, the cursor is in the last column or past it,
        // depending on the terminal: only moves from the line's start.
        if (!wrapPending && toColumn > column)
            relative("", toColumn - column, 'C');
        if (!wrapPending && toColumn < column)
            relative("", column - toColumn, 'D');
    }
    if (cursorKnown && toLine == line + 1 && toLine < lines) {
        if (toColumn == 0)
            best.Consider("\r\n");
        else
            relative("\r\n", toColumn, 'C');
    }
    if (cursorKnown && !wrapPending && toColumn == column && toLine != line) {
        std::snprintf(text, sizeof text, "\x1b[%dd", toLine + 1);
        best.Consider(text);
        if (toLine > line)
            relative("", toLine - line, 'B');
        else
            relative("", line - toLine, 'A');
    }
    out.append(best.text, static_cast<size_t>(best.length));
    cursorKnown = true;
    wrapPending = false;
    column = toColumn;
    line = toLine;
}

int CellWriter::Code(const Rgb& c) const {
    if (mode == ColourMode::Colour256)
        return Nearest256(c);
    return c.red << 16 | c.green << 8 | c.blue;
}

CellWriter::Change CellWriter::Plan(const Rgb& fg, const Rgb& bg, bool needForeground,
                                    bool needBackground) const {
    Change change;
    if (mode == ColourMode::None)
        return change;
    change.foreground = Code(fg);
    change.background = Code(bg);
    bool set = pen == Pen::Set;
    change.setForeground =
        needForeground && !(set && foregroundKnown && foreground == change.foreground);
    change.setBackground =
        needBackground && !(set && backgroundKnown && background == change.background);
    return change;
}

size_t CellWriter::ColourCost(const Rgb& fg, const Rgb& bg, bool needForeground,
                              bool needBackground) const {
    Change change = Plan(fg, bg, needForeground, needBackground);
    if (!change.setForeground && !change.setBackground)
        return 0;
    std::string text;
    AppendChange(text, change);
    return text.size();
}

void CellWriter::AppendChange(std::string& out, const Change& change) const {
    out += "\x1b[";
    if (change.setForeground)
        AppendColour(out, false, change.foreground, mode);
    if (change.setForeground && change.setBackground)
        out += ';';
    if (change.setBackground)
        AppendColour(out, true, change.background, mode);
    out += 'm';
}

void CellWriter::SetColours(std::string& out, const Rgb& fg, const Rgb& bg, bool needForeground,
                            bool needBackground) {
    Change change = Plan(fg, bg, needForeground, needBackground);
    if (!change.setForeground && !change.setBackground)
        return;
    AppendChange(out, change);
    // A colour not set now is the one set before, the default's, or one
    // nobody knows.
    bool set = pen == Pen::Set;
    foregroundKnown = change.setForeground || (set && foregroundKnown);
    backgroundKnown = change.setBackground || (set && backgroundKnown);
    if (change.setForeground) {
        foreground = change.foreground;
        foregroundRgb = fg;
    }
    if (change.setBackground) {
        background = change.background;
        backgroundRgb = bg;
    }
    pen = Pen::Set;
}

bool CellWriter::Foreground(Rgb& colour) const {
    colour = foregroundRgb;
    return pen == Pen::Set && foregroundKnown;
}

bool CellWriter::Background(Rgb& colour) const {
    colour = backgroundRgb;
    return pen == Pen::Set && backgroundKnown;
}

void CellWriter::DefaultColours(std::string& out) {
    if (pen != Pen::Default)
        out += "\x1b[0m";
    pen = Pen::Default;
    foregroundKnown = backgroundKnown = false;
}

void CellWriter::Put(std::string& out, char32_t glyph, int columns) {
    AppendUtf8(out, glyph);
    if (!cursorKnown || wrapPending)
        cursorKnown = false; // wrapped to the next line, or somewhere unknown
    else if (column == columns - 1)
        wrapPending = true;
    else
        ++column;
}
