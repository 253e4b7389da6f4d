/*
 * Sets the simulated machine's video mode and writes single dots into it by position.
 */
#include "tests/host/terminal/graphic_dots.h"

#include "console/platform.h"
#include "host/sim/video.h"

void StartGraphicMode(bool vesa) {
    if (vesa)
        VesaSetMode(0x101);
    else
        BiosSetVideoMode(0x13);
}

void PokeDot(int x, int y, uint8_t colour) {
    bool vesa = SimVideoMode() != 0x13;
    uint32_t at = static_cast<uint32_t>(y) * (vesa ? 640 : 320) + static_cast<uint32_t>(x);
    // VESA dot (0, 200) is at 128000: bank 1, offset 62464.
    if (vesa)
        VesaSetBank(static_cast<uint16_t>(at >> 16));
    VideoPoke(static_cast<uint16_t>(at & 0xFFFF), colour);
}
