// What the monitor shows: display memory looked up in the DAC, or black
// while the sequencer's screen-off bit is set.
#include "host/sim/display.h"

#include "host/sim/vga.h"
#include "host/sim/video.h"

namespace {

// Turns video memory into an RGB picture, one byte a pixel. The current mode fixes the size of a
// picture that starts black; with the screen on, the DAC is copied once and each memory byte picks
// its colour from that copy. Modes without a size here give an empty picture.
struct Geometry {
    int width;
    int height;
};

Geometry GraphicsGeometry() {
    if (SimVesaMode() == 0x101)
        return Geometry{640, 480};
    if (SimVideoMode() == 0x13)
        return Geometry{320, 200};
    return Geometry{0, 0};
}

} // namespace

// Repeating the top two bits at the bottom stretches 0-63 over 0-255: 32 gives 128 | 2 = 130.
uint8_t SimDacTo8Bit(uint8_t component) {
    return static_cast<uint8_t>((component << 2) | (component >> 4));
}

SimPicture SimDisplayedPicture() {
    Geometry geometry = GraphicsGeometry();
    SimPicture picture;
    picture.width = geometry.width;
    picture.height = geometry.height;
    size_t pixels = static_cast<size_t>(geometry.width) * geometry.height;
    picture.rgb.assign(pixels * 3, 0);
    if (SimScreenOff())
        return picture;
    uint8_t palette[768];
    for (int i = 0; i < 256; ++i)
        SimDacEntry(static_cast<uint8_t>(i), palette[3 * i], palette[3 * i + 1],
                    palette[3 * i + 2]);
    const std::vector<uint8_t>& memory = SimVideoMemory();
    // Memory must hold at least width * height bytes, 307200 in mode 101h.
    for (size_t p = 0; p < pixels; ++p)
        for (int c = 0; c < 3; ++c)
            picture.rgb[3 * p + c] = SimDacTo8Bit(palette[3 * memory[p] + c]);
    return picture;
}
