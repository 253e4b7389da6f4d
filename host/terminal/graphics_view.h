// The graphic screens in the terminal: the picture, seen through the DAC,
// scaled to the terminal with libchafa as sixel, kitty or iTerm2 images
// where the terminal shows them, else as Unicode block symbols in 24-bit
// colour (the way that works everywhere, tmux included).
#pragma once

#include "host/terminal/graphics_picture.h"
#include "host/terminal/screen_renderer.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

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

// What to write to draw the picture (4:3) as large as the terminal allows,
// centred on a cleared screen; a one-line message in a terminal smaller
// than MinViewColumns x MinViewRows.
std::string RenderGraphicsView(const GraphicsPicture& picture, const ViewSize& size,
                               ImageProtocol protocol);

// Keeps the view at most about 30 frames a second, and silent while
// neither the picture, the DAC nor the terminal's size changes.
class GraphicsViewPacer {
  public:
    bool Due(const GraphicsPicture& picture, const ViewSize& size,
             std::chrono::steady_clock::time_point now);
    void Reset() { drawn = false; }

  private:
    bool drawn = false;
    uint64_t lastHash = 0;
    int lastColumns = 0, lastRows = 0;
    std::chrono::steady_clock::time_point lastFrame{};
};

// The front end's renderer for mode 13h and VESA 101h: the picture through
// the protocol the terminal has, paced as above, drawn anew on every resize.
std::unique_ptr<ScreenRenderer> MakeGraphicsRenderer();
