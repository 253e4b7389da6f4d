// The page's canvas: the monitor model's picture as RGBA pixels the page's
// script puts on the canvas as they are, only the rectangles that changed
// since the last draw, and the border colour around it. Text cells are
// drawn with the VGA character generator the page hands over; graphic
// modes pixel for pixel. And, for scripts and tests, the machine's screen
// as it stands (WebFrame), with its layout named (WebFrameLayout).
#include "host/front_end/monitor_model.h"
#include "host/sim/display.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"

#include <algorithm>
#include <cstring>
#include <emscripten.h>
#include <string>
#include <vector>

namespace {

const int FontHeights[] = {16, 14, 8}; // as the page's font file holds them
const int GlyphWidth = 8;

struct PageScreen {
    std::vector<uint8_t> font;
    std::vector<uint32_t> pixels; // RGBA, red in the low byte
    int width = 0, height = 0;
    bool graphics = false;
    bool textShown = false;
    MonitorText shown;
    GraphicsPicture picture;
    std::vector<int32_t> rects; // x, y, width, height of each changed rectangle
    int border = 0;             // 0xRRGGBB
};

PageScreen screen;

uint32_t Rgba(const Rgb& colour) {
    return 0xFF000000u | static_cast<uint32_t>(colour.blue) << 16 |
           static_cast<uint32_t>(colour.green) << 8 | static_cast<uint32_t>(colour.red);
}

const uint8_t* Glyphs(int cellHeight) {
    size_t at = 0;
    for (int height : FontHeights) {
        if (height == cellHeight)
            return screen.font.data() + at;
        at += 256u * static_cast<size_t>(height);
    }
    return nullptr;
}

// Answers whether the size changed (everything is drawn anew then).
bool Sized(int width, int height) {
    if (screen.width == width && screen.height == height)
        return false;
    screen.width = width;
    screen.height = height;
    screen.pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    return true;
}

void AddRect(int x, int y, int width, int height) {
    screen.rects.insert(screen.rects.end(), {x, y, width, height});
}

void DrawCell(const MonitorText& text, int column, int row, const uint8_t* glyphs) {
    const MonitorCell& cell = text.At(column, row);
    uint32_t foreground = Rgba(cell.foreground), background = Rgba(cell.background);
    const uint8_t* glyph = glyphs + cell.character * text.cellHeight;
    uint32_t* at = &screen.pixels[(row * text.cellHeight) * screen.width + column * GlyphWidth];
    for (int line = 0; line < text.cellHeight; ++line, at += screen.width)
        for (int x = 0; x < GlyphWidth; ++x)
            at[x] = (glyph[line] & (0x80 >> x)) ? foreground : background;
}

// The cursor's lines in its cell's foreground colour, over the cell.
void DrawCursor(const MonitorText& text) {
    if (!text.cursorShown)
        return;
    uint32_t colour = Rgba(text.cursorColour);
    for (int line = text.cursorFirstLine; line <= text.cursorLastLine; ++line) {
        uint32_t* at = &screen.pixels[(text.cursorRow * text.cellHeight + line) * screen.width +
                                      text.cursorColumn * GlyphWidth];
        for (int x = 0; x < GlyphWidth; ++x)
            at[x] = colour;
    }
}

bool IsCursorCell(const MonitorText& text, int column, int row) {
    return text.cursorColumn == column && text.cursorRow == row;
}

// One rectangle for each band of adjacent changed rows, as wide as its
// changes: the mixer's spinner, its columns and its meters lie apart, and
// one rectangle around them all was most of the screen each time.
void AddBands(const std::vector<int>& first, const std::vector<int>& last, int cellHeight) {
    int rows = static_cast<int>(first.size());
    for (int row = 0; row < rows; ++row) {
        if (first[row] < 0)
            continue;
        int left = first[row], right = last[row], top = row;
        while (row + 1 < rows && first[row + 1] >= 0) {
            ++row;
            left = std::min(left, first[row]);
            right = std::max(right, last[row]);
        }
        AddRect(left * GlyphWidth, top * cellHeight, (right - left + 1) * GlyphWidth,
                (row - top + 1) * cellHeight);
    }
}

void DrawText(bool full, BlinkPhase phase) {
    MonitorText now = CaptureMonitorText(phase);
    const uint8_t* glyphs = Glyphs(now.cellHeight);
    if (glyphs == nullptr)
        return;
    full = Sized(MonitorText::Columns * GlyphWidth, now.rows * now.cellHeight) || full ||
           !screen.textShown || screen.shown.rows != now.rows;
    if (!full && now == screen.shown)
        return;
    const MonitorText& before = screen.shown;
    std::vector<int> first(now.rows, -1), last(now.rows, -1);
    for (int row = 0; row < now.rows; ++row) {
        for (int column = 0; column < MonitorText::Columns; ++column) {
            // The cursor's cells, old and new, are drawn again whatever they hold.
            bool same = !full && before.At(column, row) == now.At(column, row) &&
                        !IsCursorCell(before, column, row) && !IsCursorCell(now, column, row);
            if (same)
                continue;
            DrawCell(now, column, row, glyphs);
            if (first[row] < 0)
                first[row] = column;
            last[row] = column;
        }
    }
    DrawCursor(now);
    AddBands(first, last, now.cellHeight);
    screen.shown = std::move(now);
    screen.textShown = true;
}

void DrawPicture(bool full) {
    GraphicsPicture picture = CurrentGraphicsPicture();
    full = Sized(picture.width, picture.height) || full;
    if (!full && picture.pixels == screen.picture.pixels &&
        std::memcmp(picture.dac, screen.picture.dac, sizeof picture.dac) == 0)
        return;
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] =
            Rgba(Rgb{SimDacTo8Bit(picture.dac[3 * i]), SimDacTo8Bit(picture.dac[3 * i + 1]),
                     SimDacTo8Bit(picture.dac[3 * i + 2])});
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        screen.pixels[i] = colours[picture.pixels[i]];
    AddRect(0, 0, picture.width, picture.height);
    screen.picture = std::move(picture);
}

// The machine's screen for scripts and tests: the video state, the
// attribute palette and the DAC, then the text cells or the picture's
// palette indices.
enum : size_t {
    ModeAt = 0,
    RowsAt = 1,
    CursorColumnAt = 2,
    CursorRowAt = 3,
    CursorStartAt = 4,
    CursorEndAt = 5,
    BorderAt = 6,
    FlagsAt = 7, // bits: BlinkingFlag, DarkFlag, GraphicsFlag
    WidthAt = 8, // 16 bits each, little-endian
    HeightAt = 10,
    PaletteAt = 16, // 16 attribute palette registers
    DacAt = 32,     // 768 bytes, 6 bits a component
    BodyAt = 800,   // text cells (rows * 160) or pixels (width * height)
};
const uint8_t BlinkingFlag = 1, DarkFlag = 2, GraphicsFlag = 4;

std::vector<uint8_t> frame;

void Put16(size_t at, int value) {
    frame[at] = static_cast<uint8_t>(value & 0xFF);
    frame[at + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

extern "C" {

// Room for the character generator (256 glyphs of each height, tallest
// first, one byte a line); nullptr for a size that is not one.
EMSCRIPTEN_KEEPALIVE uint8_t* WebFontBuffer(int size) {
    size_t expected = 0;
    for (int height : FontHeights)
        expected += 256u * static_cast<size_t>(height);
    if (size < 0 || static_cast<size_t>(size) != expected)
        return nullptr;
    screen.font.assign(expected, 0);
    screen.textShown = false;
    return screen.font.data();
}

// Draws the screen at the page's time (milliseconds, for the blink);
// full draws everything (the canvas showed something else). Answers the
// number of changed rectangles (WebDrawRects), 0 when nothing changed.
EMSCRIPTEN_KEEPALIVE int WebDraw(double nowMs, int full) {
    screen.rects.clear();
    if (screen.font.empty())
        return 0;
    bool graphics = InGraphicsMode();
    bool switched = graphics != screen.graphics;
    screen.graphics = graphics;
    if (graphics) {
        screen.textShown = false;
        DrawPicture(full != 0 || switched);
    } else
        DrawText(full != 0 || switched, BlinkPhaseAt(static_cast<uint64_t>(nowMs)));
    Rgb border = MonitorDark(CurrentMonitorPower()) ? Rgb{0, 0, 0} : DacColourRgb(SimBorderColor());
    screen.border = border.red << 16 | border.green << 8 | border.blue;
    return static_cast<int>(screen.rects.size() / 4);
}

EMSCRIPTEN_KEEPALIVE uint32_t* WebDrawPixels() {
    return screen.pixels.data();
}

EMSCRIPTEN_KEEPALIVE int WebDrawWidth() {
    return screen.width;
}

EMSCRIPTEN_KEEPALIVE int WebDrawHeight() {
    return screen.height;
}

// The changed rectangles: x, y, width, height each.
EMSCRIPTEN_KEEPALIVE int32_t* WebDrawRects() {
    return screen.rects.data();
}

EMSCRIPTEN_KEEPALIVE int WebDrawBorder() {
    return screen.border;
}

// Whether a graphic mode shows (its frames are drawn as the browser paints).
EMSCRIPTEN_KEEPALIVE int WebDrawGraphics() {
    return screen.graphics ? 1 : 0;
}

// Fills the machine's screen and answers where it is; WebFrameSize gives
// its length.
EMSCRIPTEN_KEEPALIVE uint8_t* WebFrame() {
    GraphicsPicture picture = CurrentGraphicsPicture();
    bool graphics = picture.width > 0;
    size_t body = graphics ? picture.pixels.size() : SimTextRows() * 160u;
    frame.assign(BodyAt + body, 0);
    frame[ModeAt] = SimVideoMode();
    frame[RowsAt] = SimTextRows();
    SimCursor(frame[CursorColumnAt], frame[CursorRowAt]);
    SimCursorShape(frame[CursorStartAt], frame[CursorEndAt]);
    frame[BorderAt] = SimBorderColor();
    bool blinking = ((SimAttributeRegister(0x10) >> 3) & 1) != 0;
    frame[FlagsAt] = static_cast<uint8_t>((blinking ? BlinkingFlag : 0) |
                                          (MonitorDark(CurrentMonitorPower()) ? DarkFlag : 0) |
                                          (graphics ? GraphicsFlag : 0));
    Put16(WidthAt, graphics ? picture.width : 640);
    Put16(HeightAt, graphics ? picture.height : 0);
    for (uint8_t i = 0; i < 16; ++i)
        frame[PaletteAt + i] = SimAttributeRegister(i);
    for (int i = 0; i < 256; ++i)
        SimDacEntry(static_cast<uint8_t>(i), frame[DacAt + 3 * i], frame[DacAt + 3 * i + 1],
                    frame[DacAt + 3 * i + 2]);
    if (graphics) {
        std::memcpy(&frame[DacAt], picture.dac, sizeof picture.dac); // black while dark
        std::memcpy(&frame[BodyAt], picture.pixels.data(), body);
    } else
        for (size_t i = 0; i < body; ++i)
            frame[BodyAt + i] = SimTextByte(static_cast<uint16_t>(i));
    return frame.data();
}

EMSCRIPTEN_KEEPALIVE int WebFrameSize() {
    return static_cast<int>(frame.size());
}

// Where WebFrame keeps what, as JSON (the page's scripts read it, never
// numbers of their own).
EMSCRIPTEN_KEEPALIVE const char* WebFrameLayout() {
    static const std::string layout =
        "{\"mode\":" + std::to_string(ModeAt) + ",\"rows\":" + std::to_string(RowsAt) +
        ",\"cursorColumn\":" + std::to_string(CursorColumnAt) +
        ",\"cursorRow\":" + std::to_string(CursorRowAt) +
        ",\"cursorStart\":" + std::to_string(CursorStartAt) +
        ",\"cursorEnd\":" + std::to_string(CursorEndAt) +
        ",\"border\":" + std::to_string(BorderAt) + ",\"flags\":" + std::to_string(FlagsAt) +
        ",\"width\":" + std::to_string(WidthAt) + ",\"height\":" + std::to_string(HeightAt) +
        ",\"palette\":" + std::to_string(PaletteAt) + ",\"dac\":" + std::to_string(DacAt) +
        ",\"body\":" + std::to_string(BodyAt) +
        ",\"blinkingFlag\":" + std::to_string(BlinkingFlag) +
        ",\"darkFlag\":" + std::to_string(DarkFlag) +
        ",\"graphicsFlag\":" + std::to_string(GraphicsFlag) + "}";
    return layout.c_str();
}

} // extern "C"
