/*
 * Interprets terminal output into a grid of coloured cells, so that drawings can be compared by
 * their result. Play splits the text into escape sequences, control characters and UTF-8 glyphs
 * and passes them to Sequence, Control and Put, which share the cursor, the current colours and
 * the waiting wrap. Input the model does not support is noted in errors, which a test should check
 * along with the cells. LookAlike and LooksLike compare pictures more loosely than the equality
 * operators do.
 */
#include "tests/host/terminal/terminal_model.h"

#include <algorithm>
#include <cstdlib>

TerminalModel::TerminalModel(int width, int height)
    : columns(width), lines(height), cells(static_cast<size_t>(width) * height) {}

// Cursor, colours and errors carry over between calls, so a full redraw and its updates can be
// played in turn. A sequence may not be split across calls: its start is reported and dropped.
void TerminalModel::Play(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // An ESC without '[' falls through to the control check below and is noted as "control
        // 27".
        if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            size_t end = i + 2;
            // A byte from 0x40 to 0x7e ends the sequence: "\x1b[3;5H" gives the parameters "3;5"
            // and the final byte 'H'.
            while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7e))
                ++end;
            if (end == text.size()) {
                errors += "unfinished sequence;";
                return;
            }
            Sequence(text.substr(i + 2, end - i - 2), text[end]);
            i = end + 1;
            continue;
        }
        if (c == '\r' || c == '\n') {
            Control(c);
            ++i;
            continue;
        }
        if (c < 0x20) {
            errors += "control " + std::to_string(c) + ";";
            ++i;
            continue;
        }
        // The lead byte gives the length, and the mask removes its length bits. For E2 96 88 the
        // length is 3 and the mask 0x0F, so the value grows from 2 to 0x96 to 0x2588, the full
        // block.
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t glyph = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            glyph = glyph << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        Put(glyph);
        i += length;
    }
}

// A carriage return goes to the line's start (a wrap waiting or not); a
// line feed one line down, in the same column, as a terminal without
// output processing does (with it, a line feed also returns: the writers
// under test send both together).
void TerminalModel::Control(char c) {
    if (c == '\r') {
        column = 0;
    } else if (line == lines - 1) {
        // The grid never scrolls: the cursor stays on the last line and the attempt is only noted.
        errors += "scrolled;";
    } else {
        ++line;
    }
    wrapPending = false;
}

// Moves relative to a cursor that waits to wrap land differently from
// terminal to terminal: a writer must not send them then.
void TerminalModel::Relative(int columnsBy, int linesBy) {
    if (wrapPending)
        errors += "relative move while waiting to wrap;";
    column = std::clamp(column + columnsBy, 0, columns - 1);
    line = std::clamp(line + linesBy, 0, lines - 1);
}

// A glyph in the last column leaves the cursor there and only marks the wrap; the next glyph
// carries it out. This lets a writer fill the bottom right cell without scrolling.
void TerminalModel::Put(char32_t glyph) {
    if (wrapPending) {
        column = 0;
        ++line;
        wrapPending = false;
    }
    // A wrap from the last line leaves line outside the grid, so the glyph is dropped before it is
    // used as an index.
    if (line >= lines) {
        errors += "scrolled;";
        return;
    }
    cells[line * columns + column] = ModelCell{glyph, foreground, background};
    if (column == columns - 1)
        wrapPending = true;
    else
        ++column;
}

// Treats the range as one run in reading order, so a range over several lines includes the whole
// lines between its ends. Blanks take the current background.
void TerminalModel::Erase(int fromColumn, int fromLine, int toColumn, int toLine) {
    for (int at = fromLine * columns + fromColumn; at <= toLine * columns + toColumn; ++at)
        if (at >= 0 && at < columns * lines)
            cells[at] = ModelCell{U' ', foreground, background};
}

// 38 and 48 choose foreground or background, followed by 2 and three components or by 5 and a
// palette index. An index is stored as 1000 plus its value in red, so 19 becomes 1019 and cannot
// equal a 24-bit colour.
void TerminalModel::Colours(const std::vector<int>& v) {
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == 0) {
            foreground = background = Rgb{-1, -1, -1};
        } else if ((v[i] == 38 || v[i] == 48) && i + 4 < v.size() + 0 && v[i + 1] == 2) {
            (v[i] == 38 ? foreground : background) = Rgb{v[i + 2], v[i + 3], v[i + 4]};
            // Skips the four values just used; the loop's own step passes the 38 or 48.
            i += 4;
        } else if ((v[i] == 38 || v[i] == 48) && i + 2 < v.size() && v[i + 1] == 5) {
            (v[i] == 38 ? foreground : background) = Rgb{1000 + v[i + 2], 0, 0};
            i += 2;
        } else {
            errors += "SGR " + std::to_string(v[i]) + ";";
        }
    }
}

void TerminalModel::Sequence(const std::string& parameters, char final) {
    // Showing and hiding the cursor is accepted without effect, since the grid does not record
    // visibility.
    if (!parameters.empty() && parameters[0] == '?') {
        if (parameters != "?25" || (final != 'l' && final != 'h'))
            errors += "private " + parameters + final + ";";
        return;
    }
    std::vector<int> v;
    // The <= makes an empty string or a trailing semicolon yield a 0, so v has at least one
    // element and v[0] is valid.
    for (size_t at = 0; at <= parameters.size();) {
        size_t end = parameters.find(';', at);
        if (end == std::string::npos)
            end = parameters.size();
        v.push_back(end > at ? std::atoi(parameters.substr(at, end - at).c_str()) : 0);
        at = end + 1;
    }
    int first = v[0];
    int count = std::max(first, 1);
    bool waited = wrapPending;
    // A colour change keeps the waiting wrap because it does not move the cursor; other sequences
    // cancel it. Relative needs the earlier value for its check, so the arrow cases restore it
    // first.
    wrapPending = wrapPending && final == 'm';
    switch (final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
        wrapPending = waited;
        Relative(final == 'C'   ? count
                 : final == 'D' ? -count
                                : 0,
                 final == 'B'   ? count
                 : final == 'A' ? -count
                                : 0);
        wrapPending = false;
        break;
    case 'G':
        column = std::clamp(count - 1, 0, columns - 1);
        break;
    case 'd':
        line = std::clamp(count - 1, 0, lines - 1);
        break;
    case 'H':
        line = std::clamp((first > 0 ? first : 1) - 1, 0, lines - 1);
        column = std::clamp((v.size() > 1 && v[1] > 0 ? v[1] : 1) - 1, 0, columns - 1);
        break;
    case 'm':
        Colours(v);
        break;
    case 'J':
        if (first == 0)
            Erase(column, line, columns - 1, lines - 1);
        else if (first == 1)
            Erase(0, 0, column, line);
        else
            Erase(0, 0, columns - 1, lines - 1);
        break;
    case 'K':
        if (first == 0)
            Erase(column, line, columns - 1, line);
        else if (first == 1)
            Erase(0, line, column, line);
        else
            Erase(0, line, columns - 1, line);
        break;
    case 'X':
        // Stops at the end of the line. From column 10 a count of 5 clears columns 10 to 14.
        Erase(column, line, std::min(columns - 1, column + std::max(first, 1) - 1), line);
        break;
    default:
        errors += std::string("final ") + final + ";";
    }
}

namespace {

// The block symbols by the quadrants they fill in the foreground: bit 0
// upper left, 1 upper right, 2 lower left, 3 lower right.
const char32_t BlockSymbols[16] = {U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C',
                                   U'\u259E', U'\u259B', U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                   U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

} // namespace

// The index into BlockSymbols is itself the quadrant mask: the left half block is entry 5, bits 0
// and 2, so its two left quadrants get the foreground. Without a match the output array is left
// untouched.
bool QuadrantColours(const ModelCell& cell, Rgb quadrants[4]) {
    for (unsigned mask = 0; mask < 16; ++mask) {
        if (cell.glyph != BlockSymbols[mask])
            continue;
        for (int q = 0; q < 4; ++q)
            quadrants[q] = ((mask >> q) & 1) ? cell.foreground : cell.background;
        return true;
    }
    return false;
}

bool LookAlike(const ModelCell& a, const ModelCell& b) {
    Rgb qa[4], qb[4];
    // Colours can be compared by quadrant only if both glyphs are block symbols. A full block in
    // red then matches a blank on red.
    if (!QuadrantColours(a, qa) || !QuadrantColours(b, qb))
        return a == b;
    for (int q = 0; q < 4; ++q)
        if (!(qa[q] == qb[q]))
            return false;
    return true;
}

bool TerminalModel::LooksLike(const TerminalModel& other) const {
    // The sizes must agree first, both for the index to mean the same place and to stay inside the
    // other grid.
    if (columns != other.columns || lines != other.lines)
        return false;
    for (size_t i = 0; i < cells.size(); ++i)
        if (!LookAlike(cells[i], other.cells[i]))
            return false;
    return true;
}
