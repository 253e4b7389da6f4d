/*
 * Appends cursor moves, colour changes and characters to a string, choosing short escape sequences
 * from what it remembers of the terminal's cursor and pen. MoveTo, SetColours, DefaultColours and
 * Put update that memory as they write, so their output must reach the terminal complete and in
 * order. After anything else has moved the cursor or changed the colours, Forget must be called,
 * or later sequences start from a wrong state. ColourCost prices a change through the same Plan
 * that SetColours follows, without altering anything.
 */
#include "host/terminal/cell_writer.h"

#include "host/terminal/cp437.h"

namespace {

// A short escape sequence, put together without printf (a frame has
// thousands of them).
struct Sequence {
    // Nothing checks the room left. The longest sequence, both colours in true colour with
    // three-digit parts, takes 36 characters. There is no closing zero, so length must go along
    // with the text.
    char text[40];
    int length = 0;

    Sequence& Add(const char* part) {
        while (*part != 0)
            text[length++] = *part++;
        return *this;
    }
    Sequence& Add(char c) {
        text[length++] = c;
        return *this;
    }
    Sequence& Number(int n) {
        char digits[12];
        int count = 0;
        // Digits come out last first and are then copied in reverse. Testing at the end lets 0
        // give one digit; n must not be negative.
        do {
            digits[count++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (count > 0)
            text[length++] = digits[--count];
        return *this;
    }
};

// Has to agree with what Number writes; right for 0 to 99999.
int Digits(int n) {
    return n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4 + (n >= 10000);
}

// "ESC[nX", the 1 left out: it is every such sequence's default.
Sequence Relative(const char* prefix, int n, char final) {
    // n must be at least 1, because terminals take a 0 here as 1. The prefix goes out first: "\r"
    // with 5 and 'C' returns to column 0 and then steps 5 to the right.
    Sequence s;
    s.Add(prefix).Add("\x1b[");
    if (n != 1)
        s.Number(n);
    return s.Add(final);
}

Sequence Absolute(int column, int line) {
    Sequence s;
    s.Add("\x1b[");
    if (column != 0 || line != 0)
        s.Number(line + 1);
    if (column != 0)
        s.Add(';').Number(column + 1);
    return s.Add('H');
}

// "38;2;R;G;B" or "38;5;N" (48 for the background).
void AddColour(Sequence& s, bool background, int code, ColourMode mode) {
    s.Add(background ? "48" : "38");
    if (mode == ColourMode::TrueColour)
        s.Add(";2;")
            .Number(code >> 16)
            .Add(';')
            .Number((code >> 8) & 0xFF)
            .Add(';')
            .Number(code & 0xFF);
    else
        s.Add(";5;").Number(code);
}

// Counts what AddColour would write, so the two must change together. The 7 is "38;2;" and two
// semicolons, the 5 is "38;5;".
size_t ColourLength(int code, ColourMode mode) {
    if (mode == ColourMode::TrueColour)
        return 7 + Digits(code >> 16) + Digits((code >> 8) & 0xFF) + Digits(code & 0xFF);
    return 5 + Digits(code);
}

} // namespace

// With these cleared, the next move is an absolute one and the next colours needed are sent in
// full.
void CellWriter::Forget() {
    cursorKnown = false;
    wrapPending = false;
    pen = Pen::Unknown;
    foregroundKnown = backgroundKnown = false;
}

void CellWriter::SetMode(ColourMode colourMode) {
    // The stored codes belong to the old mode and cannot be compared with new ones.
    if (colourMode != mode)
        pen = Pen::Unknown;
    mode = colourMode;
}

// A cursor waiting to wrap still has the last column in its field, but the next character would go
// to the following line, so it counts as being nowhere.
bool CellWriter::At(int atColumn, int atLine) const {
    return cursorKnown && !wrapPending && column == atColumn && line == atLine;
}

int CellWriter::ColumnIn(int inLine) const {
    return cursorKnown && !wrapPending && line == inLine ? column : -1;
}

void CellWriter::MoveTo(std::string& out, int toColumn, int toLine, int lines) {
    if (At(toColumn, toLine))
        return;
    Sequence best = Absolute(toColumn, toLine);
    auto consider = [&best](const Sequence& candidate) {
        if (candidate.length < best.length)
            best = candidate;
    };
    if (cursorKnown && toLine == line) {
        Sequence horizontal;
        horizontal.Add("\x1b[");
        if (toColumn != 0)
            horizontal.Number(toColumn + 1);
        consider(horizontal.Add('G'));
        if (toColumn == 0)
            consider(Sequence().Add('\r'));
        else
            consider(Relative("\r", toColumn, 'C'));
        // Waiting to wrap, the cursor is in the last column or past it,
        // depending on the terminal: only moves from the line's start.
        if (!wrapPending && toColumn > column)
            consider(Relative("", toColumn - column, 'C'));
        if (!wrapPending && toColumn < column)
            consider(Relative("", column - toColumn, 'D'));
    }
    // Below the last line a line feed would scroll the screen instead of moving the cursor, hence
    // the test against lines.
    if (cursorKnown && toLine == line + 1 && toLine < lines)
        consider(toColumn == 0 ? Sequence().Add("\r\n") : Relative("\r\n", toColumn, 'C'));
    if (cursorKnown && !wrapPending && toColumn == column && toLine != line) {
        Sequence row;
        consider(row.Add("\x1b[").Number(toLine + 1).Add('d'));
        if (toLine > line)
            consider(Relative("", toLine - line, 'B'));
        else
            consider(Relative("", line - toLine, 'A'));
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
    // Packs red 255, green 128, blue 0 as FF8000h, the form AddColour takes apart again.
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
    // Codes are compared, not the Rgb values, so in 256 colours two shades with the same nearest
    // entry need no new sequence. A colour that is not needed is left as it is.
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
    // Foreground 15 and background 4 in 256 colours cost 3 + 7 + 6 + 1 = 17, the last 1 being the
    // semicolon between them.
    size_t length = 3; // ESC [ ... m
    if (change.setForeground)
        length += ColourLength(change.foreground, mode);
    if (change.setBackground)
        length += ColourLength(change.background, mode);
    return length + (change.setForeground && change.setBackground ? 1 : 0);
}

// At least one colour must be set: an empty ESC[m would reset all attributes.
void CellWriter::AppendChange(std::string& out, const Change& change) const {
    Sequence s;
    s.Add("\x1b[");
    if (change.setForeground)
        AddColour(s, false, change.foreground, mode);
    if (change.setForeground && change.setBackground)
        s.Add(';');
    if (change.setBackground)
        AddColour(s, true, change.background, mode);
    s.Add('m');
    out.append(s.text, static_cast<size_t>(s.length));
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
    // After DefaultColours, setting just the background leaves the foreground unknown, so it is
    // sent when next needed even if its old code matches.
    foregroundKnown = change.setForeground || (set && foregroundKnown);
    backgroundKnown = change.setBackground || (set && backgroundKnown);
    if (change.setForeground) {
        foreground = change.foreground;
        // The exact colour is kept beside the code, which in 256 colours may stand for a nearby
        // shade.
        foregroundRgb = fg;
    }
    if (change.setBackground) {
        background = change.background;
        backgroundRgb = bg;
    }
    pen = Pen::Set;
}

// The colour is filled in even when the answer is false, and then means nothing.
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
    // The stored codes no longer describe the pen, so they must not suppress the next colour
    // change.
    foregroundKnown = backgroundKnown = false;
}

// Counts each glyph as one column wide. In 80 columns, a character put at column 79 leaves column
// there and sets wrapPending; one more makes the position unknown, and the next MoveTo falls back
// on the absolute form.
void CellWriter::Put(std::string& out, char32_t glyph, int columns) {
    AppendUtf8(out, glyph);
    if (!cursorKnown || wrapPending)
        cursorKnown = false; // wrapped to the next line, or somewhere unknown
    else if (column == columns - 1)
        wrapPending = true;
    else
        ++column;
}
