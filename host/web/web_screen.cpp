// The page's canvas: the monitor picture (host/front_end/monitor_picture.h)
// the page's script puts on the canvas as it is, only the rectangles that
// changed since the last draw, and the border colour around it. And, for
// scripts and tests, the machine's screen as it stands (WebFrame), with
// its layout named (WebFrameLayout).
#include "host/front_end/monitor_picture.h"
#include "host/front_end/screen_reading.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"

#include <cstring>
#include <emscripten.h>
#include <string>
#include <vector>

namespace {

MonitorPicture screen;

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
    return size < 0 ? nullptr : screen.FontBuffer(static_cast<size_t>(size));
}

// Draws the screen at the page's time (milliseconds, for the blink);
// full draws everything (the canvas showed something else). Answers the
// number of changed rectangles (WebDrawRects), 0 when nothing changed.
EMSCRIPTEN_KEEPALIVE int WebDraw(double nowMs, int full) {
    return static_cast<int>(screen.Draw(BlinkPhaseAt(static_cast<uint64_t>(nowMs)), full != 0));
}

EMSCRIPTEN_KEEPALIVE const uint32_t* WebDrawPixels() {
    return screen.Pixels().data();
}

EMSCRIPTEN_KEEPALIVE int WebDrawWidth() {
    return screen.Width();
}

EMSCRIPTEN_KEEPALIVE int WebDrawHeight() {
    return screen.Height();
}

// The changed rectangles: x, y, width, height each.
EMSCRIPTEN_KEEPALIVE const int32_t* WebDrawRects() {
    return screen.Rects().data();
}

// The border colour, 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE int WebDrawBorder() {
    Rgb border = screen.Border();
    return border.red << 16 | border.green << 8 | border.blue;
}

// Whether a graphic mode shows (its frames are drawn as the browser paints).
EMSCRIPTEN_KEEPALIVE int WebDrawGraphics() {
    return screen.Graphics() ? 1 : 0;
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

// The screen as text, for the page's mirror that screen readers read.
EMSCRIPTEN_KEEPALIVE const char* WebScreenText() {
    static std::string text;
    text = CurrentScreenReading();
    return text.c_str();
}

} // extern "C"
