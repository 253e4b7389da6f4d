// The terminal's own control strings from its terminfo entry (ncurses).
// Kept apart: <term.h> defines macros named like ordinary words.
#pragma once

#include <string>

// Loads the entry TERM names; answers false when there is none.
bool LoadTerminfo();
// The capability's string without its padding delays ("$<5>"), or empty
// when the entry has none.
std::string TerminfoString(const char* capability);
