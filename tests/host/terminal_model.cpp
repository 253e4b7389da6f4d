/*
 * Plays a program's terminal output into a grid of cells, so a test can see which character and
 * colours each position ends with. Play splits the text into control sequences, which go to
 * Sequence, and UTF-8 characters, which go to Put. Both work on the same cursor, pending wrap and
 * current colours, and Put and Erase stamp those colours into the cells. Output the model has no
 * handling for is added to the errors string and playing goes on, except that a sequence cut off
 * by the end of the text ends the call.
 */
#include "tests/host/terminal_model.h"

#include <algorithm>
#include <cstdlib>

TerminalModel::TerminalModel(int width, int height)
    : columns(width), lines(height), cells(static_cast<size_t>(width) * height) {}

void TerminalModel::Play(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            size_t end = i + 2;
            // The byte in 0x40..0x7e ends the sequence: ESC[2;5H is passed on as "2;5" and 'H'.
            while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7e))
                ++end;
            // Nothing is carried over to the next call, so one text has to hold whole sequences.
            if (end == text.size()) {
                errors += "unfinished sequence;";
                return;
            }
            Sequence(text.substr(i + 2, end - i - 2), text[end]);
            i = end + 1;
            continue;
        }
        if (c < 0x20) {
            errors += "control " + std::to_string(c) + ";";
            ++i;
            continue;
        }
        // The lead byte gives the length and the mask its payload bits. For E2 96 A0 the length is
        // 3 and the mask 0x0F, which leaves 2; two rounds of six bits make 0x96 and then 0x25A0.
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t glyph = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            glyph = glyph << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        Put(glyph);
        i += length;
    }
}

void TerminalModel::Put(char32_t glyph) {
    // A character in the last column leaves the cursor there, and the next one moves to the new
    // line first. Without the delay, filling the bottom right cell would count as scrolling.
    if (wrapPending) {
        column = 0;
        ++line;
        wrapPending = false;
    }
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

void TerminalModel::Erase(int fromColumn, int fromLine, int toColumn, int toLine) {
    // The range is linear and runs on across row ends. Erased cells take the current colours, not
    // the defaults.
    for (int at = fromLine * columns + fromColumn; at <= toLine * columns + toColumn; ++at)
        if (at >= 0 && at < columns * lines)
            cells[at] = ModelCell{U' ', foreground, background};
}

void TerminalModel::Colours(const std::vector<int>& v) {
    // 38 and 48 take either 2;r;g;b or 5;n. A palette colour n is stored as red 1000 + n, which
    // keeps it apart from direct colours of 0..255.
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == 0) {
            foreground = background = Rgb{-1, -1, -1};
        } else if ((v[i] == 38 || v[i] == 48) && i + 4 < v.size() + 0 && v[i + 1] == 2) {
            (v[i] == 38 ? foreground : background) = Rgb{v[i + 2], v[i + 3], v[i + 4]};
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
    if (!parameters.empty() && parameters[0] == '?') {
        if (parameters != "?25" || (final != 'l' && final != 'h'))
            errors += "private " + parameters + final + ";";
        return;
    }
    std::vector<int> v;
    // The <= gives an empty parameter string one pass, so v holds at least one value and v[0]
    // exists. ESC[m thus becomes 0, the colour reset.
    for (size_t at = 0; at <= parameters.size();) {
        size_t end = parameters.find(';', at);
        if (end == std::string::npos)
            end = parameters.size();
        v.push_back(end > at ? std::atoi(parameters.substr(at, end - at).c_str()) : 0);
        at = end + 1;
    }
    int first = v[0];
    // A colour change keeps a pending wrap; the other sequences that get this far cancel it.
    wrapPending = wrapPending && final == 'm';
    switch (final) {
    case 'H':
        // Positions count from 1, and a missing or zero value means 1.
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
        // Erasing stops at the row's end: with 80 columns, a count of 5 at column 78 ends at 79.
        Erase(column, line, std::min(columns - 1, column + std::max(first, 1) - 1), line);
        break;
    default:
        errors += std::string("final ") + final + ";";
    }
}
