/*
 * Keeps an RGBA image of the simulated screen and redraws just what differs from the previous
 * draw. Draw picks the text or the graphics path, and each compares a fresh capture with the one
 * it stored last, changes pixels and records rectangles for the viewer to copy. The font has to be
 * supplied through FontBuffer first, as Draw does nothing without it, in graphic modes too. A
 * change of size or mode, or a new font in text mode, forces a full redraw.
 */
#include "host/front_end/monitor_picture.h"

#include "host/sim/display.h"
#include "host/sim/vga.h"

#include <algorithm>
#include <cstring>

namespace {

const int FontHeights[] = {16, 14, 8}; // tallest first, as the font holds them
const int GlyphWidth = 8;

uint32_t Rgba(const Rgb& colour) {
    // Red goes in the low byte and alpha is always opaque: red 0x12, green 0x34, blue 0x56 give
    // 0xFF563412.
    return 0xFF000000u | static_cast<uint32_t>(colour.blue) << 16 |
           static_cast<uint32_t>(colour.green) << 8 | static_cast<uint32_t>(colour.red);
}

// Where a cursor shows (or showed), its cell is drawn again whatever it holds.
bool IsCursorCell(const MonitorText& text, int column, int row) {
    return text.cursorShown && text.cursorColumn == column && text.cursorRow == row;
}

} // namespace

size_t MonitorPicture::FontSize() {
    size_t size = 0;
    // 256 * (16 + 14 + 8) = 9728 bytes.
    for (int lines : FontHeights)
        size += 256u * static_cast<size_t>(lines);
    return size;
}

uint8_t* MonitorPicture::FontBuffer(size_t size) {
    if (size != FontSize())
        return nullptr;
    // The caller writes the glyphs through the returned pointer and must do so before the next
    // Draw, which tests only that the buffer exists. Clearing textShown makes that draw repaint
    // all text with the new glyphs.
    font.assign(size, 0);
    textShown = false;
    return font.data();
}

const uint8_t* MonitorPicture::Glyphs(int cellHeight) const {
    // The sets lie one after another: 16 lines at offset 0, 14 at 4096, 8 at 7680.
    size_t at = 0;
    for (int lines : FontHeights) {
        if (lines == cellHeight)
            return font.data() + at;
        at += 256u * static_cast<size_t>(lines);
    }
    return nullptr;
}

bool MonitorPicture::Sized(int newWidth, int newHeight) {
    if (width == newWidth && height == newHeight)
        return false;
    width = newWidth;
    height = newHeight;
    // A new size throws the old picture away for opaque black, so callers must treat true as a
    // full redraw.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    return true;
}

void MonitorPicture::AddRect(int x, int y, int rectWidth, int rectHeight) {
    rects.insert(rects.end(), {x, y, rectWidth, rectHeight});
}

void MonitorPicture::DrawCell(const MonitorText& text, int column, int row, const uint8_t* glyphs) {
    const MonitorCell& cell = text.At(column, row);
    uint32_t foreground = Rgba(cell.foreground), background = Rgba(cell.background);
    // Each glyph takes cellHeight bytes, and the top bit of a byte is its leftmost pixel. The
    // pixel buffer must already have the size of this text screen.
    const uint8_t* glyph = glyphs + cell.character * text.cellHeight;
    uint32_t* at =
        &pixels[static_cast<size_t>(row * text.cellHeight * width + column * GlyphWidth)];
    for (int line = 0; line < text.cellHeight; ++line, at += width)
        for (int x = 0; x < GlyphWidth; ++x)
            at[x] = (glyph[line] & (0x80 >> x)) ? foreground : background;
}

// The cursor's lines in its cell's foreground colour, over the cell.
void MonitorPicture::DrawCursor(const MonitorText& text) {
    if (!text.cursorShown)
        return;
    uint32_t colour = Rgba(text.cursorColour);
    // PlaceCursor has limited the lines to the cell, and a shown cursor lies within the columns
    // and rows, so these writes stay inside pixels.
    for (int line = text.cursorFirstLine; line <= text.cursorLastLine; ++line) {
        uint32_t* at = &pixels[static_cast<size_t>(
            (text.cursorRow * text.cellHeight + line) * width + text.cursorColumn * GlyphWidth)];
        for (int x = 0; x < GlyphWidth; ++x)
            at[x] = colour;
    }
}

// One rectangle for each band of adjacent changed rows, as wide as its
// changes: the mixer's spinner, its columns and its meters lie apart, and
// one rectangle around them all was most of the screen each time.
void MonitorPicture::AddBands(const std::vector<int>& first, const std::vector<int>& last,
                              int cellHeight) {
    int rows = static_cast<int>(first.size());
    for (int row = 0; row < rows; ++row) {
        if (first[row] < 0)
            continue;
        int left = first[row], right = last[row], top = row;
        // Stops on the last row of the band; the row after it is unchanged or past the end, so the
        // outer loop may step over it. With 16-line cells, changes in columns 10 to 12 of row 3
        // and 8 to 9 of row 4 give x 64, y 48, width 40, height 32.
        while (row + 1 < rows && first[row + 1] >= 0) {
            ++row;
            left = std::min(left, first[row]);
            right = std::max(right, last[row]);
        }
        AddRect(left * GlyphWidth, top * cellHeight, (right - left + 1) * GlyphWidth,
                (row - top + 1) * cellHeight);
    }
}

void MonitorPicture::DrawText(bool full, BlinkPhase phase) {
    MonitorText now = CaptureMonitorText(phase);
    const uint8_t* glyphs = Glyphs(now.cellHeight);
    if (glyphs == nullptr)
        return;
    // Sized stands first so that it runs even when full is already set; behind the || it would be
    // skipped and the buffer could keep the wrong size.
    full = Sized(MonitorText::Columns * GlyphWidth, now.rows * now.cellHeight) || full ||
           !textShown || shown.rows != now.rows;
    if (!full && now == shown)
        return;
    // For each row, the first and last column drawn, with -1 for a row left alone.
    std::vector<int> first(static_cast<size_t>(now.rows), -1), last(first);
    for (int row = 0; row < now.rows; ++row) {
        for (int column = 0; column < MonitorText::Columns; ++column) {
            // The test of full comes first because shown may have fewer rows than now. Cells under
            // the old and the new cursor are redrawn to wipe the old lines and give the new ones a
            // fresh background.
            bool same = !full && shown.At(column, row) == now.At(column, row) &&
                        !IsCursorCell(shown, column, row) && !IsCursorCell(now, column, row);
            if (same)
                continue;
            DrawCell(now, column, row, glyphs);
            if (first[row] < 0)
                first[row] = column;
            last[row] = column;
        }
    }
    // Follows the cells, which would paint over it.
    DrawCursor(now);
    AddBands(first, last, now.cellHeight);
    shown = std::move(now);
    textShown = true;
}

void MonitorPicture::DrawGraphics(bool full) {
    GraphicsPicture now = CurrentGraphicsPicture();
    full = Sized(now.width, now.height) || full;
    // The DAC is compared as well: a palette fade, or the monitor going dark, changes the colours
    // while the indices stay the same.
    if (!full && now.pixels == picture.pixels &&
        std::memcmp(now.dac, picture.dac, sizeof now.dac) == 0)
        return;
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = Rgba(Rgb{SimDacTo8Bit(now.dac[3 * i]), SimDacTo8Bit(now.dac[3 * i + 1]),
                              SimDacTo8Bit(now.dac[3 * i + 2])});
    for (size_t i = 0; i < now.pixels.size(); ++i)
        pixels[i] = colours[now.pixels[i]];
    AddRect(0, 0, now.width, now.height);
    picture = std::move(now);
}

size_t MonitorPicture::Draw(BlinkPhase phase, bool full) {
    // Emptied before the font test, so that an early return leaves no rectangles from the previous
    // draw.
    rects.clear();
    if (font.empty())
        return 0;
    bool nowGraphics = InGraphicsMode();
    // On a switch back to graphics, picture still holds the last graphics frame and may equal the
    // new one although text was drawn in between, so a switch forces a full draw.
    bool switched = nowGraphics != graphics;
    graphics = nowGraphics;
    if (graphics) {
        textShown = false;
        DrawGraphics(full || switched);
    } else
        DrawText(full || switched, phase);
    // Refreshed even when no rectangle changed; the border has no pixels in the picture and is not
    // part of the count returned.
    border = MonitorDark(CurrentMonitorPower()) ? Rgb{0, 0, 0} : DacColourRgb(SimBorderColor());
    return rects.size() / 4;
}
