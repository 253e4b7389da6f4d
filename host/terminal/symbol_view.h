// The graphic picture as the terminal's block symbols, drawn in place:
// each frame is drawn over the one before, cell by cell where they differ;
// the first one (and the first after a resize or Reset) everything. A
// frame leaves its colours set and the cursor where it is: the next one
// starts from there (CellWriter), so nothing else may write to the
// terminal in between without a Reset.
#pragma once

#include "host/terminal/cell_writer.h"
#include "host/terminal/graphics_picture.h"
#include "host/terminal/symbol_picture.h"
#include "host/terminal/terminal_geometry.h"

#include <string>
#include <vector>

class SymbolView {
  public:
    // The picture placed for the terminal (PlacePicture).
    std::string Draw(const GraphicsPicture& picture, const TerminalGeometry& terminal,
                     ColourMode mode);
    void Reset() { shown = false; }

  private:
    bool shown = false;
    TerminalGeometry drawnFor{0, 0};
    std::vector<SymbolCell> cells;
    GraphicsPicture last; // the picture those cells show
    CellWriter writer;
};
