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
    while ((PortIn(InputStatusPort) & VerticalRetrace) != 0) {
    }
    while ((PortIn(InputStatusPort) & VerticalRetrace) == 0) {
    }
}

void RotateEntries(uint8_t first, uint8_t last) {
    if (first >= last)
        return;
    uint8_t red, green, blue;
    GetDacColor(last, red, green, blue);
    for (uint16_t i = last; i > first; --i) {
        uint8_t r, g, b;
        GetDacColor(static_cast<uint8_t>(i - 1), r, g, b);
        SetDacColor(static_cast<uint8_t>(i), r, g, b);
    }
    SetDacColor(first, red, green, blue);
}
