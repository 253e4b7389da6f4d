#include "palette/palette_full.h"

#include "console/platform.h"

uint8_t PaletteSnapshot[PaletteBytes];

namespace {

uint8_t Darker(uint8_t component) {
    return component > 0 ? static_cast<uint8_t>(component - 1) : 0;
}

void FadeStep() {
    WaitVerticalRetrace();
    for (uint16_t i = 0; i < 256; ++i) {
        uint8_t red, green, blue;
        GetDacColor(static_cast<uint8_t>(i), red, green, blue);
        SetDacColor(static_cast<uint8_t>(i), Darker(red), Darker(green), Darker(blue));
    }
}

} // namespace

void PaletteInit() {}

void FadePalette(uint8_t steps) {
    for (uint16_t step = 0; step <= steps; ++step)
        FadeStep();
}

void RotatePalette(uint8_t first, uint8_t last) {
    RotateEntries(first, last);
}

void ReadPaletteSnapshot(uint8_t table[PaletteBytes]) {
    PortOut(DacReadIndex, 0);
    for (uint16_t i = 0; i < PaletteBytes; ++i)
        table[i] = PortIn(DacData);
}

void WritePaletteScaled(uint16_t factor, const uint8_t table[PaletteBytes]) {
    // Brighter than full scale stays at full scale: the DAC keeps only six
    // bits, so 64 would show as black at the loudest moments of crazy mode.
    PortOut(DacWriteIndex, 0);
    for (uint16_t i = 0; i < PaletteBytes; ++i) {
        uint16_t value = static_cast<uint16_t>(table[i] * factor) / 63;
        PortOut(DacData, static_cast<uint8_t>(value > 63 ? 63 : value));
    }
}
