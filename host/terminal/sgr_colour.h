// Terminal colours: the escape sequences that set a cell's foreground and
// background, exact in 24-bit mode, else the nearest of the 256-colour set.
// The screen's text lines (screen_text.cpp) and the interactive front end
// both write colours here.
#pragma once

#include "host/front_end/rgb.h"

#include <string>

enum class ColourMode { None, Colour256, TrueColour };

// Index of the nearest entry of the xterm 6x6x6 cube or grey ramp.
int Nearest256(const Rgb& colour);
// Appends "ESC[38;..m" (foreground) or "ESC[48;..m" (background); nothing
// in ColourMode::None.
void AppendSgrColour(std::string& out, bool background, const Rgb& colour, ColourMode mode);
