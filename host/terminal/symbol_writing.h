// Writing block-symbol cells in the fewest bytes: each cell the way round
// (as made, or swapped) whose colours cost less from the ones set now.
#pragma once

#include "host/terminal/cell_writer.h"
#include "host/terminal/symbol_picture.h"

#include <string>

// Writes the cell at the cursor; columns is the terminal's width.
void WriteSymbolCell(std::string& out, CellWriter& writer, const SymbolCell& cell, int columns);

// Cells that did not change, between the cursor and the next one that
// did, are written again when that is shorter than moving over them: a
// blank or a block in the colours set now costs less than a cursor move.
// Answers whether it wrote them.
bool RewriteGap(std::string& out, CellWriter& writer, const SymbolCell* gap, int count,
                int columns);
