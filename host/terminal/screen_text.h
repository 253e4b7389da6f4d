// The text screen as lines for a terminal or a pipe: code page 437 mapped
// to UTF-8, and in colour mode every cell in the colour the attribute
// controller and the DAC give it.
#pragma once

#include "host/front_end/monitor_model.h"
#include "host/terminal/sgr_colour.h"

#include <string>

// Picks the mode for standard output: none into a pipe or file, or when
// NO_COLOR is set; 24-bit where COLORTERM says so, else 256 colours.
ColourMode ColourModeForStdout();
// The mode a terminal that shows colour supports: 24-bit where COLORTERM
// says so, else 256 colours.
ColourMode TerminalColourMode();

// Rows first..last (1-based), trailing blanks dropped, each ending "\n".
std::string DumpTextRows(int first, int last, ColourMode mode);
// The launcher's end-of-run view: row 1 to the cursor's row.
std::string DumpToCursorRow(ColourMode mode);
// The whole screen, as a scripted shot takes it.
std::string DumpWholeScreen(ColourMode mode);
