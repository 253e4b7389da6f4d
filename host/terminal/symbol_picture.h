// A graphic picture as block symbols: every terminal cell shows its four
// quadrants in two colours (one of the sixteen quadrant symbols, a
// foreground and a background colour), so a cell carries four of the
// picture's dots.
#pragma once

#include "host/terminal/graphics_picture.h"
#include "host/terminal/sgr_colour.h"

#include <vector>

struct SymbolCell {
    char32_t glyph = U' ';
    Rgb foreground{0, 0, 0}, background{0, 0, 0};
    bool operator==(const SymbolCell&) const = default;
};

// The picture scaled to columns x rows cells, row by row. Each quadrant
// shows the brightest dot it covers, so that one-pixel lines (a trace, a
// stroke) stay visible however far the picture is scaled down.
std::vector<SymbolCell> SymbolPicture(const GraphicsPicture& picture, int columns, int rows);
// The same into cells, which hold the symbols of before at the same size:
// only cells whose dots or whose dots' DAC entries changed are worked out
// again. Without before (or at another size) every cell is.
void UpdateSymbolPicture(const GraphicsPicture& picture, const GraphicsPicture* before, int columns,
                         int rows, std::vector<SymbolCell>& cells);

// The same cell the other way round: the complement symbol in the
// background colour over the foreground (a blank is a full block in its
// colour). A terminal shows both alike; the one whose colours are set
// already is the cheaper to write.
SymbolCell SwappedSymbol(const SymbolCell& cell);
const char32_t FullBlock = U'\u2588';
