// The changed cells of a frame in an order that sets colours seldom: once
// colours are set, every waiting cell that shows in them (a cell of the
// same two colours either way round, a blank or a full block of one of
// them) is written before the next change, in screen order. A cursor move
// costs a few bytes, a colour change up to 38.
#pragma once

#include "host/terminal/cell_writer.h"
#include "host/terminal/picture_placement.h"
#include "host/terminal/symbol_picture.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class ChangeWriter {
  public:
    // cells are the picture's, row by row, at place in the terminal.
    ChangeWriter(std::string& text, CellWriter& cellWriter, const std::vector<SymbolCell>& picture,
                 const Placement& where, const TerminalGeometry& size)
        : out(text), writer(cellWriter), cells(picture), place(where), terminal(size) {}

    // A changed cell, by its index in cells; in screen order.
    void Add(size_t at);
    void WriteAll();

  private:
    void DrainShown();
    template <typename Map, typename Key> void Drain(Map& map, Key key);
    void Write(int index);

    std::string& out;
    CellWriter& writer;
    const std::vector<SymbolCell>& cells;
    const Placement& place;
    const TerminalGeometry& terminal;
    std::vector<size_t> changes; // in screen order
    std::vector<bool> written;
    std::unordered_map<uint64_t, std::vector<int>> pairs;
    std::unordered_map<uint32_t, std::vector<int>> singles;
};
