/*
 * Collects a frame's changed cells, grouped by the colours they need, and writes them with few
 * colour changes. Add files each cell under a key; WriteAll then alternates between draining the
 * groups that fit the writer's current colours and writing the first cell still waiting, which may
 * set new ones. All cells have to be added before WriteAll, which sizes the written flags.
 */
#include "host/terminal/symbol_changes.h"

#include "host/terminal/symbol_writing.h"

namespace {

uint32_t ColourKey(const Rgb& c) {
    return static_cast<uint32_t>(c.red << 16 | c.green << 8 | c.blue);
}

// Either way round: a cell and its swapped form share a key.
uint64_t PairKey(const Rgb& a, const Rgb& b) {
    uint64_t x = ColourKey(a), y = ColourKey(b);
    return x < y ? x << 24 | y : y << 24 | x;
}

} // namespace

void ChangeWriter::Add(size_t at) {
    const SymbolCell& cell = cells[at];
    int index = static_cast<int>(changes.size());
    changes.push_back(at);
    // A cell of one colour shows as a blank or a full block, so one matching colour, foreground or
    // background, is enough for it.
    if (cell.foreground == cell.background)
        singles[ColourKey(cell.background)].push_back(index);
    else
        pairs[PairKey(cell.foreground, cell.background)].push_back(index);
}

void ChangeWriter::WriteAll() {
    written.assign(changes.size(), false);
    for (size_t next = 0;; ++next) {
        DrainShown();
        while (next < changes.size() && written[next])
            ++next;
        if (next == changes.size())
            return;
        Write(static_cast<int>(next));
    }
}

void ChangeWriter::DrainShown() {
    Rgb fg, bg;
    bool haveForeground = writer.Foreground(fg), haveBackground = writer.Background(bg);
    if (haveForeground && haveBackground)
        Drain(pairs, PairKey(fg, bg));
    if (haveBackground)
        Drain(singles, ColourKey(bg));
    if (haveForeground)
        Drain(singles, ColourKey(fg));
}

template <typename Map, typename Key> void ChangeWriter::Drain(Map& map, Key key) {
    auto found = map.find(key);
    if (found == map.end())
        return;
    // WriteAll writes a cell without taking it out of its group, so a group can hold cells that
    // are already done.
    for (int index : found->second)
        if (!written[index])
            Write(index);
    map.erase(found);
}

void ChangeWriter::Write(int index) {
    const int MaxGap = 4;
    size_t at = changes[index];
    int row = static_cast<int>(at) / place.columns;
    int column = static_cast<int>(at) % place.columns;
    // Placement counts from 1, the writer's lines and columns from 0.
    int line = place.top - 1 + row, x = place.left - 1 + column;
    int cursor = writer.ColumnIn(line);
    int gap = x - cursor;
    // With the cursor at column 10 and the cell at 13, the three unchanged cells before it may be
    // written again instead of moving. A cursor on another line, behind the cell or too far off
    // takes the move.
    bool gapWritten = cursor >= 0 && gap > 0 && gap <= MaxGap &&
                      RewriteGap(out, writer, &cells[at - gap], gap, terminal.columns);
    if (!gapWritten)
        writer.MoveTo(out, x, line, terminal.lines);
    WriteSymbolCell(out, writer, cells[at], terminal.columns);
    written[index] = true;
}
