// The picture the monitor shows in a graphics mode, seen through the DAC:
// mode 13h is 320 x 200, VESA mode 101h 640 x 480; text modes give 0 x 0.
// While the sequencer blanks the screen it is black, and whatever was drawn
// meanwhile shows at once when the screen is back on.
#pragma once

#include <cstdint>
#include <vector>

struct SimPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // width * height * 3, 8 bits a component
};
SimPicture SimDisplayedPicture();
// The 8-bit form of a 6-bit DAC component (0 -> 0, 63 -> 255).
uint8_t SimDacTo8Bit(uint8_t component);
