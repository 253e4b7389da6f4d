// A text-mode picture of the machine's screen as the terminal shows it:
// every cell's glyph and colours through the attribute controller and the
// DAC, the border colour and the cursor. Drawing a frame answers only the
// changes against the frame before, as terminal escape text.
#pragma once

#include "host/front_end/monitor_model.h"
#include "host/terminal/sgr_colour.h"
#include "host/terminal/terminal_geometry.h"

#include <string>
#include <vector>

struct FrameCell {
    char32_t glyph;
    Rgb foreground, background;
    bool operator==(const FrameCell&) const = default;
};

struct TextFrame {
    static const int Columns = 80;
    int rows = 0;
    std::vector<FrameCell> cells; // row by row
    Rgb border{0, 0, 0};
    bool cursorVisible = false;
    int cursorColumn = 0, cursorRow = 0; // 0-based
    uint8_t leds = 0;                    // keyboard LEDs: bit 0 Scroll, 1 Num, 2 Caps Lock
    bool operator==(const TextFrame&) const = default;
    const FrameCell& At(int column, int row) const { return cells[row * Columns + column]; }
};

// The monitor model's text screen as the terminal shows it: the cells'
// glyphs in Unicode, the cursor as the terminal's own (which blinks by
// itself), the LEDs.
TextFrame CaptureTextFrame(BlinkPhase phase = BlinkPhase{});

// Escape text that turns the terminal from before into now, the screen
// centred with the border colour around it. Without before (a full
// redraw) everything is drawn. A terminal too small for the screen gets a
// message instead.
std::string DrawTextFrame(const TextFrame* before, const TextFrame& now,
                          const TerminalGeometry& terminal, ColourMode mode);
// The keyboard LEDs' names as the strip below the screen shows them, each
// lit or dark.
extern const char* const LedStrip;

// The message a terminal too small for the screen gets: as much as fits its
// width in whole words.
std::string TooSmallMessage(int neededColumns, int neededLines, const TerminalGeometry& terminal);
// Whether a terminal shows a text screen of this many rows.
bool TextFrameFits(int rows, const TerminalGeometry& terminal);
