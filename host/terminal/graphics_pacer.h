// Keeps the graphic screen's frames at most about 30 a second, silent
// while neither the picture, the DAC nor the terminal's size changes, and
// within what the terminal takes: after a frame of n bytes the next waits
// until n bytes at BytesPerCell a second for each cell of the terminal
// (at most MostBytesPerSecond) have gone.
#pragma once

#include "host/terminal/graphics_picture.h"
#include "host/terminal/terminal_geometry.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

class GraphicsPacer {
  public:
    // 56 KB/s in an 80x50 terminal, 96 KB/s from about 120x57 on: what a
    // light terminal visualiser costs, which the frames' few bytes make
    // smooth (an oscilloscope's trace moves 15 times a second and more).
    static constexpr double BytesPerCell = 14;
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
