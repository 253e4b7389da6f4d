/*
 * Writes block-symbol cells by pricing both forms of each, colour changes plus glyph bytes, and
 * taking the cheaper. The price depends on the colours the writer holds at that moment, so cells
 * must be priced and written in output order. Gaps of unchanged cells are priced the same way
 * against a cursor move.
 */
#include "host/terminal/symbol_writing.h"

namespace {

struct CellForm {
    SymbolCell cell;
    bool needForeground, needBackground;
};

// The two ways of writing a cell: as made, or swapped.
void FormsOf(const SymbolCell& cell, CellForm forms[2]) {
    // A blank shows no foreground and a full block no background, so that colour need not be set.
    forms[0] = CellForm{cell, cell.glyph != U' ', true};
    SymbolCell swapped = SwappedSymbol(cell);
    forms[1] = CellForm{swapped, swapped.glyph != U' ', swapped.glyph != FullBlock};
}

// Length in UTF-8: a space takes 1 byte, a block symbol 3.
size_t GlyphBytes(char32_t glyph) {
    return glyph < 0x80 ? 1 : glyph < 0x800 ? 2 : 3;
}

// The cheaper way of writing a cell with the colours set now (the cell as
// made when both cost the same).
const CellForm& Cheaper(const CellWriter& writer, const CellForm forms[2], size_t& bytes) {
    size_t cost[2];
    for (int i = 0; i < 2; ++i)
        cost[i] = writer.ColourCost(forms[i].cell.foreground, forms[i].cell.background,
                                    forms[i].needForeground, forms[i].needBackground) +
                  GlyphBytes(forms[i].cell.glyph);
    int best = cost[1] < cost[0] ? 1 : 0;
    bytes = cost[best];
    return forms[best];
}

} // namespace

void WriteSymbolCell(std::string& out, CellWriter& writer, const SymbolCell& cell, int columns) {
    CellForm forms[2];
    FormsOf(cell, forms);
    size_t bytes;
    // The result refers into forms, which must outlive it.
    const CellForm& form = Cheaper(writer, forms, bytes);
    writer.SetColours(out, form.cell.foreground, form.cell.background, form.needForeground,
                      form.needBackground);
    writer.Put(out, form.cell.glyph, columns);
}

bool RewriteGap(std::string& out, CellWriter& writer, const SymbolCell* gap, int count,
                int columns) {
    // Length of a cursor-right sequence: ESC [ C for one column, one byte more for each digit of a
    // count.
    const size_t moveBytes = count == 1 ? 3 : count < 10 ? 4 : 5;
    size_t bytes = 0;
    // This pass only adds up, so a refusal leaves the text and the writer untouched. Three blanks
    // in the set background cost 3 bytes against 4 and are written; a single block costs 3 against
    // 3 and is not.
    for (int i = 0; i < count && bytes < moveBytes; ++i) {
        CellForm forms[2];
        FormsOf(gap[i], forms);
        size_t cellBytes;
        const CellForm& form = Cheaper(writer, forms, cellBytes);
        if (cellBytes != GlyphBytes(form.cell.glyph))
            return false; // it needs a colour change
        bytes += cellBytes;
    }
    if (bytes >= moveBytes)
        return false;
    for (int i = 0; i < count; ++i)
        WriteSymbolCell(out, writer, gap[i], columns);
    return true;
}
