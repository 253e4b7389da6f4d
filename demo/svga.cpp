/*
 * Turns pixel coordinates into linear offsets, drops those outside the picture and reaches the
 * rest through a bank number and a 16-bit window position. Rectangle, circle and line all plot
 * through SvgaPutPixel, so they share its one range check. SetSvgaMode has to come before any
 * drawing, as the offsets fit only that mode's layout.
 */
#include "demo/svga.h"

#include "console/console.h"
#include "console/line_steps.h"
#include "console/pc_ports.h"
#include "console/platform.h"

namespace {

const uint16_t SvgaMode = 0x0101; // bit 15 clear: the BIOS clears the picture
const int32_t PictureBytes = 640L * 480L;

const uint8_t ClockingMode = 0x01;
const uint8_t ScreenOffBit = 0x20;

int32_t PixelOffset(int16_t x, int16_t y) {
    return static_cast<int32_t>(y) * SvgaWidth + x;
}

bool InPicture(int32_t offset) {
    // Only the offset is tested, not x and y: (-1, 1) gives 639 and passes, (0, 480) gives 307200
    // and is dropped.
    return offset >= 0 && offset < PictureBytes;
}

// Selects the offset's bank (every time: the bank is not remembered) and
// answers the position inside the window.
uint16_t WindowPosition(int32_t offset) {
    // The high word is the bank, the low word the place in it: (0, 103) is offset 65920, so bank
    // 1, position 384.
    SetBank(static_cast<uint16_t>(offset >> 16));
    return static_cast<uint16_t>(offset & 0xFFFF);
}

void SetScreenOffBit(bool off) {
    PortOut(SequencerIndexPort, ClockingMode);
    // Read first, so that the register's other bits go back unchanged.
    uint8_t value = PortIn(SequencerDataPort);
    value = off ? static_cast<uint8_t>(value | ScreenOffBit)
                : static_cast<uint8_t>(value & ~ScreenOffBit);
    PortOut(SequencerDataPort, value);
}

// Coordinates are 16-bit at the interface; sums of them are formed wider
// and cut back here.
void Plot(int32_t x, int32_t y, uint8_t colour) {
    SvgaPutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
}

} // namespace

void SvgaInit() {
    ConsoleWrite("The \xFEMova SVGA UNIT v 0.99b...");
    ConsoleWriteLine();
}

void SetSvgaMode() {
    VesaSetMode(SvgaMode);
}

void SetBank(uint16_t bank) {
    VesaSetBank(bank);
}

void SvgaPutPixel(int16_t x, int16_t y, uint8_t colour) {
    int32_t offset = PixelOffset(x, y);
    if (InPicture(offset))
        VideoPoke(WindowPosition(offset), colour);
}

uint8_t SvgaGetPixel(int16_t x, int16_t y) {
    int32_t offset = PixelOffset(x, y);
    return InPicture(offset) ? VideoPeek(WindowPosition(offset)) : 0;
}

void SvgaRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    // The counter is wider than x2, so the loop still ends when x2 is 32767.
    for (int32_t i = x1; i <= x2; ++i) {
        Plot(i, y1, colour);
        Plot(i, y2, colour);
    }
    for (int32_t i = y1; i <= y2; ++i) {
        Plot(x1, i, colour);
        Plot(x2, i, colour);
    }
}

void SvgaCircle(int16_t cx, int16_t cy, int16_t r, uint8_t colour) {
    int32_t x = r;
    int32_t y = 0;
    // The midpoint test, kept up by additions alone: dE stays 2y + 3 and dSE 2x - 2. With r = 3
    // the loop visits (3, 0), (3, 1) and (2, 2), each mirrored eight ways.
    int32_t d = 1 - r;
    int32_t dE = 3;
    int32_t dSE = 2 * r - 2;
    do {
        Plot(cx + y, cy + x, colour);
        Plot(cx - y, cy + x, colour);
        Plot(cx + y, cy - x, colour);
        Plot(cx - y, cy - x, colour);
        Plot(cx + x, cy + y, colour);
        Plot(cx - x, cy + y, colour);
        Plot(cx + x, cy - y, colour);
        Plot(cx - x, cy - y, colour);
        if (d >= 0) {
            d -= dSE;
            dSE -= 2;
            --x;
        }
        d += dE;
        dE += 2;
        ++y;
    } while (y <= x);
}

void SvgaLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    DrawSteppedLine(x1, y1, x2, y2, colour, SvgaPutPixel);
}

void ScreenOff() {
    SetScreenOffBit(true);
}

void ScreenOn() {
    SetScreenOffBit(false);
}
