// The monitor model as the RGBA pixels a viewer puts on its screen as they
// are (the page's canvas): text cells drawn with the VGA character
// generator it is given, graphic modes pixel for pixel, dark while the
// monitor sleeps. Each draw answers only the rectangles that changed
// since the one before.
#pragma once

#include "host/front_end/monitor_model.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MonitorPicture {
  public:
    // Room for the character generator: 256 glyphs of 16, 14 and 8 lines
    // in that order, one byte a line; nullptr for a size that is not that.
    uint8_t* FontBuffer(size_t size);
    static size_t FontSize();

    // Draws the screen at the blink phase; full draws all of it (the
    // viewer shows something else). Answers how many rectangles changed;
    // nothing is drawn before the font is there.
    size_t Draw(BlinkPhase phase, bool full);

    const std::vector<uint32_t>& Pixels() const { return pixels; } // RGBA, red in the low byte
    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<int32_t>& Rects() const { return rects; } // x, y, width, height each
    bool Graphics() const { return graphics; }
    Rgb Border() const { return border; }

  private:
    const uint8_t* Glyphs(int cellHeight) const;
    bool Sized(int newWidth, int newHeight);
    void AddRect(int x, int y, int rectWidth, int rectHeight);
    void DrawCell(const MonitorText& text, int column, int row, const uint8_t* glyphs);
    void DrawCursor(const MonitorText& text);
    void AddBands(const std::vector<int>& first, const std::vector<int>& last, int cellHeight);
    void DrawText(bool full, BlinkPhase phase);
    void DrawGraphics(bool full);

    std::vector<uint8_t> font;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    bool graphics = false;
    bool textShown = false;
    MonitorText shown;
    GraphicsPicture picture;
    std::vector<int32_t> rects;
    Rgb border{0, 0, 0};
};
