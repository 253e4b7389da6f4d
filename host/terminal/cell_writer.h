// Escape text that puts cells on the terminal for as few bytes as it can:
// the writer remembers where the cursor stands and which colours are set,
// writes a colour only when it changes (both in one sequence when both do)
// and moves the cursor the shortest way: not at all, a carriage return and
// line feed, a relative or single-coordinate move, or a full position.
// What it remembers holds from one frame to the next as long as nothing
// else writes to the terminal; Forget() when something did.
#pragma once

#include "host/terminal/sgr_colour.h"

#include <string>

class CellWriter {
  public:
    explicit CellWriter(ColourMode colourMode = ColourMode::TrueColour) : mode(colourMode) {}

    // Nothing known about the cursor or the colours.
    void Forget();
    void SetMode(ColourMode colourMode);

    // The cursor to column, line (0-based) of a terminal lines tall.
    void MoveTo(std::string& out, int column, int line, int lines);
    // Whether the cursor is known to stand at column, line.
    bool At(int column, int line) const;
    // The cursor's column when it is known to stand in line (and is not
    // waiting to wrap); -1 otherwise.
    int ColumnIn(int line) const;

    // The colours for what comes next: a blank needs no foreground, a full
    // block no background.
    void SetColours(std::string& out, const Rgb& foreground, const Rgb& background,
                    bool needForeground = true, bool needBackground = true);
    // The bytes SetColours would write: 0 when the colours are set already.
    size_t ColourCost(const Rgb& foreground, const Rgb& background, bool needForeground = true,
                      bool needBackground = true) const;
    // The colours known to be set now (false when not known).
    bool Foreground(Rgb& colour) const;
    bool Background(Rgb& colour) const;
    // The terminal's default colours ("ESC[0m"), as erasing around a
    // picture wants them; nothing when they are set already.
    void DefaultColours(std::string& out);

    // A glyph of one column at the cursor, which moves on; columns is the
    // terminal's width (past its last column the cursor waits to wrap).
    void Put(std::string& out, char32_t glyph, int columns);
    // Text written that moved the cursor somewhere unknown (an erase that
    // leaves it, a message).
    void CursorLost() { cursorKnown = false; }

  private:
    struct Change {
        bool setForeground = false, setBackground = false;
        int foreground = 0, background = 0;
    };
    // A colour as the terminal is told it: 24-bit, or its 256-colour index.
    int Code(const Rgb& colour) const;
    Change Plan(const Rgb& foreground, const Rgb& background, bool needForeground,
                bool needBackground) const;
    void AppendChange(std::string& out, const Change& change) const;

    ColourMode mode;
    bool cursorKnown = false;
    bool wrapPending = false; // written in the last column: only absolute moves are sure
    int column = 0, line = 0;
    enum class Pen { Unknown, Default, Set } pen = Pen::Unknown;
    bool foregroundKnown = false, backgroundKnown = false;
    int foreground = 0, background = 0;
    Rgb foregroundRgb{0, 0, 0}, backgroundRgb{0, 0, 0};
};
