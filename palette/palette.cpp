/*
 * Reads and writes VGA colours through the DAC's index and data ports, one entry at a time for
 * saving and restoring, in blocks for rotation. SavePalette must run before RestorePalette, which
 * otherwise writes an all-black table.
 */
#include "palette/palette.h"

#include "console/platform.h"

namespace {

// The palette as SavePalette found it, for RestorePalette.
uint8_t SavedPalette[PaletteBytes];

const uint8_t VerticalRetrace = 0x08;

} // namespace

void SetDacColor(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    PortOut(DacWriteIndex, index);
    PortOut(DacData, red);
    PortOut(DacData, green);
    PortOut(DacData, blue);
}

void GetDacColor(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    PortOut(DacReadIndex, index);
    red = PortIn(DacData);
    green = PortIn(DacData);
    blue = PortIn(DacData);
}

void SavePalette() {
    // The counter is wider than the index because a uint8_t never reaches 256.
    for (uint16_t i = 0; i < 256; ++i)
        GetDacColor(static_cast<uint8_t>(i), SavedPalette[3 * i], SavedPalette[3 * i + 1],
                    SavedPalette[3 * i + 2]);
}

void RestorePalette() {
    for (uint16_t i = 0; i < 256; ++i)
        SetDacColor(static_cast<uint8_t>(i), SavedPalette[3 * i], SavedPalette[3 * i + 1],
                    SavedPalette[3 * i + 2]);
}

void WaitVerticalRetrace() {
    // Sits out a retrace already under way, so the return comes at the start of a new one.
    while ((PortIn(InputStatusPort) & VerticalRetrace) != 0) {
    }
    while ((PortIn(InputStatusPort) & VerticalRetrace) == 0) {
    }
}

void RotateEntries(uint8_t first, uint8_t last) {
    if (first >= last)
        return;
    // One sweep of reads and one of writes, the DAC stepping its index by
    // itself: the demo turns 255 entries every frame.
    uint8_t colours[PaletteBytes];
    uint16_t count = static_cast<uint16_t>(3 * (last - first + 1));
    // For entries 1 to 4, count is 12 and kept 9: entry 4's colour goes out first, into entry 1,
    // then the other three fill 2 to 4.
    uint16_t kept = static_cast<uint16_t>(count - 3);
    PortOut(DacReadIndex, first);
    PortInBlock(DacData, colours, count);
    PortOut(DacWriteIndex, first);
    PortOutBlock(DacData, colours + kept, 3);
    PortOutBlock(DacData, colours, kept);
}
