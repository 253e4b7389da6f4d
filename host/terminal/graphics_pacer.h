// Keeps the graphic screen's frames at most about 30 a second, silent
// while neither the picture, the DAC nor the terminal's size changes, and
// within what the terminal takes: after a frame the next waits until the
// terminal has taken it, its first SmallFramePerCell bytes a cell at
// BytesPerCell a second for each cell and the rest at LargeFrameBytesPerCell
// (both at most MostBytesPerSecond).
#pragma once

#include "host/terminal/graphics_picture.h"
#include "host/terminal/terminal_geometry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

class GraphicsPacer {
  public:
    // 60 KB/s in an 80x50 terminal, 96 KB/s from about 110x58 on: what a
    // light terminal visualiser costs, which small frames make smooth (an
    // oscilloscope's trace moves 15 times a second and more). A frame that
    // redraws much of the picture (the demo's spiral) goes at 24 KB/s at
    // 80x50 beyond its first 8 KB.
    static constexpr double BytesPerCell = 15;
    static constexpr double SmallFramePerCell = 2;
    static constexpr double LargeFrameBytesPerCell = 6;
    static constexpr double MostBytesPerSecond = 96000;

    // Whether the time has come to look at the picture again.
    bool Ready(const TerminalGeometry& terminal, std::chrono::steady_clock::time_point now) const;
    // Whether to draw the picture now (then counted as drawn).
    bool Due(const GraphicsPicture& picture, const TerminalGeometry& terminal,
             std::chrono::steady_clock::time_point now);
    // The drawn frame's size, for the throughput.
    void Sent(size_t bytes, const TerminalGeometry& terminal);
    void Reset() { drawn = false; }

  private:
    bool Resized(const TerminalGeometry& terminal) const;

    bool drawn = false;
    std::vector<uint8_t> lastPixels;
    uint8_t lastDac[768] = {};
    int lastColumns = 0, lastLines = 0;
    std::chrono::steady_clock::time_point lastFrame{}, notBefore{};
};
