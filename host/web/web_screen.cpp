// What the page's canvas shows, in one buffer the script reads: the video
// state, the attribute palette and the DAC, then the text cells or the
// graphic picture as the monitor shows it (palette indices).
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "host/terminal/graphics_picture.h"

#include <cstring>
#include <emscripten.h>
#include <vector>

namespace {

// Header layout, in bytes (the page's script reads the same offsets).
enum : size_t {
    ModeAt = 0,
    RowsAt = 1,
    CursorColumnAt = 2,
    CursorRowAt = 3,
    CursorStartAt = 4,
    CursorEndAt = 5,
    BorderAt = 6,
    FlagsAt = 7, // bit 0 blinking, bit 1 screen off, bit 2 graphics
    WidthAt = 8, // 16 bits each, little-endian
    HeightAt = 10,
    PaletteAt = 16, // 16 attribute palette registers
    DacAt = 32,     // 768 bytes, 6 bits a component
    BodyAt = 800,   // text cells (rows * 160) or pixels (width * height)
};

std::vector<uint8_t> frame;

void Put16(size_t at, int value) {
    frame[at] = static_cast<uint8_t>(value & 0xFF);
    frame[at + 1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

extern "C" {

// Fills the frame and answers where it is; WebFrameSize gives its length.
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
    frame[FlagsAt] = static_cast<uint8_t>(((SimAttributeRegister(0x10) >> 3) & 1) |
                                          (SimScreenOff() ? 2 : 0) | (graphics ? 4 : 0));
    Put16(WidthAt, graphics ? picture.width : 640);
    Put16(HeightAt, graphics ? picture.height : 0);
    for (uint8_t i = 0; i < 16; ++i)
        frame[PaletteAt + i] = SimAttributeRegister(i);
    for (int i = 0; i < 256; ++i)
        SimDacEntry(static_cast<uint8_t>(i), frame[DacAt + 3 * i], frame[DacAt + 3 * i + 1],
                    frame[DacAt + 3 * i + 2]);
    if (graphics) {
        std::memcpy(&frame[DacAt], picture.dac, sizeof picture.dac); // black while blanked
        std::memcpy(&frame[BodyAt], picture.pixels.data(), body);
    } else
        for (size_t i = 0; i < body; ++i)
            frame[BodyAt + i] = SimTextByte(static_cast<uint16_t>(i));
    return frame.data();
}

EMSCRIPTEN_KEEPALIVE int WebFrameSize() {
    return static_cast<int>(frame.size());
}

} // extern "C"
