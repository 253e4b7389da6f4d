#include "host/terminal/symbol_picture.h"

#include "host/sim/display.h"

#include <algorithm>

namespace {

// By the mask of quadrants in the foreground colour: bit 0 upper left,
// 1 upper right, 2 lower left, 3 lower right. Masks with the lower right
// quadrant set are drawn as their complement with the colours swapped, so
// one picture always gives the same cells.
const char32_t QuadrantGlyphs[8] = {U' ',      U'\u2598', U'\u259D', U'\u2580',
                                    U'\u2596', U'\u258C', U'\u259E', U'\u259B'};

// The complements of QuadrantGlyphs, by the same mask.
const char32_t ComplementGlyphs[8] = {FullBlock, U'\u259F', U'\u2599', U'\u2584',
                                      U'\u259C', U'\u2590', U'\u259A', U'\u2597'};

int Luma(const Rgb& c) {
    return 2 * c.red + 5 * c.green + c.blue;
}

struct Palette {
    Rgb rgb[256];
    int luma[256];
};

Palette PaletteOf(const GraphicsPicture& picture) {
    Palette palette;
    for (int i = 0; i < 256; ++i) {
        Rgb c{SimDacTo8Bit(picture.dac[3 * i] & 0x3F), SimDacTo8Bit(picture.dac[3 * i + 1] & 0x3F),
              SimDacTo8Bit(picture.dac[3 * i + 2] & 0x3F)};
        palette.rgb[i] = c;
        palette.luma[i] = Luma(c);
    }
    return palette;
}

// Where the n-th of parts spans of length size starts: at least one dot a
// part, so a picture smaller than the cells still fills them.
int SpanStart(int n, int parts, int size) {
    return std::min(n * size / parts, size - 1);
}

int SpanEnd(int n, int parts, int size) {
    return std::max((n + 1) * size / parts, SpanStart(n, parts, size) + 1);
}

uint8_t BrightestDot(const GraphicsPicture& picture, const Palette& palette, int x0, int x1, int y0,
                     int y1) {
    const uint8_t* row = picture.pixels.data() + static_cast<size_t>(y0) * picture.width;
    uint8_t best = row[x0];
    int bestLuma = -1;
    for (int y = y0; y < y1; ++y, row += picture.width)
        for (int x = x0; x < x1; ++x)
            if (palette.luma[row[x]] > bestLuma) {
                bestLuma = palette.luma[row[x]];
                best = row[x];
            }
    return best;
}

int Distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

// A side of a cell shows the brightest of its quadrants, as a quadrant
// shows the brightest of its dots: a thin line keeps its colour beside a
// darker one, and a cell's colours are always the picture's own, so a
// frame needs few colour changes.
Rgb Brightest(const Rgb* colours, unsigned mask, bool inMask) {
    int best = -1;
    for (int q = 0; q < 4; ++q) {
        if (((mask >> q) & 1) != static_cast<unsigned>(inMask))
            continue;
        if (best < 0 || Luma(colours[q]) > Luma(colours[best]))
            best = q;
    }
    return colours[best];
}

// Four quadrant colours in two: the two that differ most lead, every
// quadrant joins the nearer.
SymbolCell TwoColours(const Rgb* quadrants) {
    // Most cells are of one colour: no need to measure them.
    if (quadrants[0] == quadrants[1] && quadrants[0] == quadrants[2] &&
        quadrants[0] == quadrants[3])
        return SymbolCell{U' ', quadrants[0], quadrants[0]};
    int first = 0, second = 0, widest = 0;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (Distance(quadrants[a], quadrants[b]) > widest) {
                widest = Distance(quadrants[a], quadrants[b]);
                first = a;
                second = b;
            }
    if (widest == 0)
        return SymbolCell{U' ', quadrants[0], quadrants[0]};
    unsigned mask = 0;
    for (int q = 0; q < 4; ++q)
        if (Distance(quadrants[q], quadrants[first]) < Distance(quadrants[q], quadrants[second]))
            mask |= 1u << q;
    if (mask & 8)
        mask ^= 15;
    return SymbolCell{QuadrantGlyphs[mask], Brightest(quadrants, mask, true),
                      Brightest(quadrants, mask, false)};
}

} // namespace

namespace {

// Each quadrant column's and row's span of dots.
struct Spans {
    std::vector<int> x0, x1, y0, y1;

    Spans(const GraphicsPicture& picture, int columns, int rows)
        : x0(2 * columns), x1(2 * columns), y0(2 * rows), y1(2 * rows) {
        for (int q = 0; q < 2 * columns; ++q) {
            x0[q] = SpanStart(q, 2 * columns, picture.width);
            x1[q] = SpanEnd(q, 2 * columns, picture.width);
        }
        for (int q = 0; q < 2 * rows; ++q) {
            y0[q] = SpanStart(q, 2 * rows, picture.height);
            y1[q] = SpanEnd(q, 2 * rows, picture.height);
        }
    }
};

SymbolCell CellAt(const GraphicsPicture& picture, const Palette& palette, const Spans& spans,
                  int column, int row) {
    Rgb quadrants[4];
    for (int q = 0; q < 4; ++q) {
        int qx = 2 * column + (q & 1), qy = 2 * row + (q >> 1);
        uint8_t dot =
            BrightestDot(picture, palette, spans.x0[qx], spans.x1[qx], spans.y0[qy], spans.y1[qy]);
        quadrants[q] = palette.rgb[dot];
    }
    return TwoColours(quadrants);
}

// Whether any dot of the cell differs from before or shows a DAC entry
// that changed.
bool CellChanged(const GraphicsPicture& picture, const GraphicsPicture& before,
                 const bool* entryChanged, const Spans& spans, int column, int row) {
    for (int y = spans.y0[2 * row]; y < spans.y1[2 * row + 1]; ++y) {
        size_t at = static_cast<size_t>(y) * picture.width;
        for (int x = spans.x0[2 * column]; x < spans.x1[2 * column + 1]; ++x) {
            uint8_t dot = picture.pixels[at + x];
            if (dot != before.pixels[at + x] || entryChanged[dot])
                return true;
        }
    }
    return false;
}

} // namespace

std::vector<SymbolCell> SymbolPicture(const GraphicsPicture& picture, int columns, int rows) {
    std::vector<SymbolCell> cells(static_cast<size_t>(columns) * rows);
    UpdateSymbolPicture(picture, nullptr, columns, rows, cells);
    return cells;
}

void UpdateSymbolPicture(const GraphicsPicture& picture, const GraphicsPicture* before, int columns,
                         int rows, std::vector<SymbolCell>& cells) {
    size_t count = static_cast<size_t>(columns > 0 && rows > 0 ? columns * rows : 0);
    bool comparable = before != nullptr && cells.size() == count &&
                      before->width == picture.width && before->height == picture.height;
    if (!comparable)
        cells.assign(count, SymbolCell{});
    if (picture.width == 0 || count == 0)
        return;
    Palette palette = PaletteOf(picture);
    Spans spans(picture, columns, rows);
    bool entryChanged[256];
    for (int i = 0; i < 256; ++i)
        entryChanged[i] = comparable && (picture.dac[3 * i] != before->dac[3 * i] ||
                                         picture.dac[3 * i + 1] != before->dac[3 * i + 1] ||
                                         picture.dac[3 * i + 2] != before->dac[3 * i + 2]);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (!comparable || CellChanged(picture, *before, entryChanged, spans, column, row))
                cells[static_cast<size_t>(row) * columns + column] =
                    CellAt(picture, palette, spans, column, row);
}

SymbolCell SwappedSymbol(const SymbolCell& cell) {
    for (int mask = 0; mask < 8; ++mask) {
        if (cell.glyph == QuadrantGlyphs[mask])
            return SymbolCell{ComplementGlyphs[mask], cell.background, cell.foreground};
        if (cell.glyph == ComplementGlyphs[mask])
            return SymbolCell{QuadrantGlyphs[mask], cell.background, cell.foreground};
    }
    return cell;
}
