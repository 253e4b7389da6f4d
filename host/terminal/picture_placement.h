// Where a graphic picture goes in the terminal: as large as fits at 4:3,
// centred, in a terminal of at least MinViewColumns x MinViewRows; a
// smaller one gets a message instead.
#pragma once

#include "host/terminal/terminal_geometry.h"

#include <string>

const int MinViewColumns = 40;
const int MinViewRows = 12;

bool GraphicsViewFits(const TerminalGeometry& terminal);

struct Placement {
    int left, top, columns, rows; // 1-based cell position and size
    int cellWidth, cellHeight;    // the cell's pixels it was worked out for
};

// With the cells' own shape where the terminal says, else cells twice as
// tall as wide.
Placement PlacePicture(const TerminalGeometry& terminal);

// What a terminal too small for the picture gets: the screen cleared and
// the longest message that fits its width whole.
std::string GraphicsTooSmall(int columns);

// The sequence that moves the cursor to a 1-based cell.
std::string CursorTo(int column, int row);
