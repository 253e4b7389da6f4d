// The graphic screens in the terminal: the picture, seen through the DAC,
// scaled to the terminal as Unicode block symbols in colour (the way that
// works everywhere, tmux included), or with libchafa as sixel, kitty or
// iTerm2 images where the terminal shows them. The symbols are drawn in
// place: a frame writes only the cells that changed since the one before.
#pragma once

#include "host/terminal/cell_writer.h"
#include "host/terminal/graphics_picture.h"
#include "host/terminal/screen_renderer.h"
#include "host/terminal/symbol_picture.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class ImageProtocol { Symbols, Sixels, Kitty, Iterm2 };

// TAVLIN_GRAPHICS=symbols|sixels|kitty|iterm2 decides when set; inside tmux
// or screen it is symbols; otherwise what chafa's terminal database knows
// of $TERM and the other variables.
ImageProtocol DetectImageProtocol();
const char* ImageProtocolName(ImageProtocol protocol);

struct ViewSize {
    int columns = 80, rows = 25;
    int cellWidth = 0, cellHeight = 0; // pixels of one cell; 0 when unknown
};
// The size of the terminal on standard output.
ViewSize QueryTerminalSize();

// The smallest terminal the picture is drawn in.
const int MinViewColumns = 40;
const int MinViewRows = 12;

bool GraphicsViewFits(const ViewSize& size);

// What to write to draw the picture (4:3) as large as the terminal allows,
// centred, everything around it cleared; in a terminal smaller than
// MinViewColumns x MinViewRows a one-line message, as much of it as fits
// whole.
std::string RenderGraphicsView(const GraphicsPicture& picture, const ViewSize& size,
                               ImageProtocol protocol);

// The symbols the terminal shows: each frame is drawn over the one before,
// cell by cell where they differ; the first one (and the first after a
// resize or Reset) everything. A frame leaves its colours set and the
// cursor where it is: the next one starts from there (CellWriter), so
// nothing else may write to the terminal in between without a Reset.
class SymbolView {
  public:
    std::string Draw(const GraphicsPicture& picture, const ViewSize& size, ColourMode mode);
    void Reset() { shown = false; }

  private:
    bool shown = false;
    int columns = 0, rows = 0;
    std::vector<SymbolCell> cells;
    GraphicsPicture last; // the picture those cells show
    CellWriter writer;
};

// Keeps the view at most about 30 frames a second, silent while neither
// the picture, the DAC nor the terminal's size changes, and within what
// the terminal takes: after a frame of n bytes the next waits until n
// bytes at BytesPerCell a second for each cell of the terminal have gone.
class GraphicsViewPacer {
  public:
    // 32 KB/s in an 80x50 terminal, 96 KB/s at 200x60: what a light
    // terminal visualiser costs, which the frames' few bytes make smooth.
    static constexpr double BytesPerCell = 8;

    // Whether the time has come to look at the picture again.
    bool Ready(const ViewSize& size, std::chrono::steady_clock::time_point now) const;
    // Whether to draw the picture now (then counted as drawn).
    bool Due(const GraphicsPicture& picture, const ViewSize& size,
             std::chrono::steady_clock::time_point now);
    // The drawn frame's size, for the throughput.
    void Sent(size_t bytes, const ViewSize& size);
    void Reset() { drawn = false; }

  private:
    bool drawn = false;
    std::vector<uint8_t> lastPixels;
    uint8_t lastDac[768] = {};
    int lastColumns = 0, lastRows = 0;
    std::chrono::steady_clock::time_point lastFrame{}, notBefore{};
};

// The front end's renderer for mode 13h and VESA 101h: the picture through
// the protocol the terminal has, paced as above, drawn anew on every resize.
std::unique_ptr<ScreenRenderer> MakeGraphicsRenderer();
