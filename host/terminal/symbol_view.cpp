#include "host/terminal/symbol_view.h"

#include "host/terminal/picture_placement.h"
#include "host/terminal/symbol_changes.h"
#include "host/terminal/symbol_writing.h"

namespace {

// Around the picture the terminal is cleared line by line as the picture's
// rows are drawn (the line of the row, above the first, below the last), in
// the terminal's own colours: never a blank screen in between. Leaves the
// cursor at the row's start.
void ClearAroundRow(std::string& out, CellWriter& writer, const Placement& place, int row,
                    int lines) {
    writer.MoveTo(out, place.left - 1, place.top - 1 + row, lines);
    writer.DefaultColours(out);
    if (row == 0)
        out += "\x1b[1J";
    if (row == place.rows - 1)
        out += "\x1b[0J";
    out += "\x1b[2K";
}

} // namespace

std::string SymbolView::Draw(const GraphicsPicture& picture, const TerminalGeometry& terminal,
                             ColourMode mode) {
    Placement place = PlacePicture(terminal);
    bool full = !shown || !(terminal == drawnFor);
    // Only the cells whose dots or colours changed are worked out again.
    std::vector<SymbolCell> now = cells;
    UpdateSymbolPicture(picture, full ? nullptr : &last, place.columns, place.rows, now);
    last = picture;
    std::string out;
    if (full) {
        writer.Forget();
        writer.DefaultColours(out);
        out += "\x1b[?25l";
    }
    writer.SetMode(mode);
    if (full) {
        // Row by row, each right after its line is cleared.
        for (int row = 0; row < place.rows; ++row) {
            ClearAroundRow(out, writer, place, row, terminal.lines);
            for (int column = 0; column < place.columns; ++column)
                WriteSymbolCell(out, writer, now[static_cast<size_t>(row) * place.columns + column],
                                terminal.columns);
        }
    } else {
        ChangeWriter changes(out, writer, now, place, terminal);
        for (size_t at = 0; at < now.size(); ++at)
            if (!(cells[at] == now[at]))
                changes.Add(at);
        changes.WriteAll();
    }
    cells = std::move(now);
    drawnFor = terminal;
    shown = true;
    return out;
}
