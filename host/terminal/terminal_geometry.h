// The terminal's size as the screens are drawn for it.
#pragma once

struct TerminalGeometry {
    int columns, lines;
    int cellWidth = 0, cellHeight = 0; // pixels of one cell; 0 when the terminal does not say
    bool operator==(const TerminalGeometry&) const = default;
};
