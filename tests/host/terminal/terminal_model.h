// A small model of a terminal for the tests: a grid of cells that escape
// text is played into (cursor moves, 24-bit and 256-colour SGR, the erase
// functions with the background colour, UTF-8 text), so that two ways of
// drawing can be compared by what the terminal ends up showing.
#pragma once

#include "host/terminal/sgr_colour.h"

#include <string>
#include <vector>

struct ModelCell {
    char32_t glyph = U'?';
    Rgb foreground{-1, -1, -1}, background{-1, -1, -1}; // -1: never set
    // What a user sees: a blank shows no foreground.
    bool operator==(const ModelCell& other) const {
        return glyph == other.glyph && background == other.background &&
               (glyph == U' ' || foreground == other.foreground);
    }
};

// A block symbol's four quadrants (upper left, upper right, lower left,
// lower right) in the colours a user sees; false for any other glyph.
bool QuadrantColours(const ModelCell& cell, Rgb quadrants[4]);
// Whether two cells look alike: the same quadrant colours for block
// symbols (a symbol and its complement with the colours swapped are one
// picture), the same cell otherwise.
bool LookAlike(const ModelCell& a, const ModelCell& b);

class TerminalModel {
  public:
    // A screen full of '?' in unset colours, so that what a full redraw
    // leaves untouched shows.
    TerminalModel(int columns, int lines);
    void Play(const std::string& text);
    const ModelCell& At(int x, int y) const { return cells[y * columns + x]; }
    bool operator==(const TerminalModel& other) const { return cells == other.cells; }
    // Every cell looks alike (LookAlike).
    bool LooksLike(const TerminalModel& other) const;
    // Text the model did not understand (empty when all of it was).
    const std::string& Errors() const { return errors; }

  private:
    void Sequence(const std::string& parameters, char final);
    void Colours(const std::vector<int>& values);
    void Erase(int fromColumn, int fromLine, int toColumn, int toLine); // inclusive
    void Put(char32_t glyph);
    void Control(char c);
    void Relative(int columnsBy, int linesBy);

    int columns, lines;
    std::vector<ModelCell> cells;
    int column = 0, line = 0;
    bool wrapPending = false;
    Rgb foreground{-1, -1, -1}, background{-1, -1, -1};
    std::string errors;
};
