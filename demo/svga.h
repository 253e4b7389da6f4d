// The demo's graphics layer: VESA mode 101h (640 x 480, one byte a pixel)
// seen through the 64 KB window at A000h, one bank switch for every pixel,
// the three shapes built from pixels, and the screen blanking of the VGA
// sequencer. It keeps no state: not the bank, not the mode.
//
// Coordinates are not clipped: a pixel lands at offset y * 640 + x, so an x
// beyond a row's end continues on a neighbouring row. A pixel whose offset
// falls outside the picture (0..307199) is left alone, and reads as 0: the
// window could only show some other pixel's byte there.
#pragma once

#include <stdint.h>

const int16_t SvgaWidth = 640;
const int16_t SvgaHeight = 480;

// Prints the layer's start-up line.
void SvgaInit();

void SetSvgaMode();
void SetBank(uint16_t bank);

void SvgaPutPixel(int16_t x, int16_t y, uint8_t colour);
uint8_t SvgaGetPixel(int16_t x, int16_t y);

// Outline; with y1 > y2 only the two horizontal edges, with x1 > x2 only
// the two vertical ones.
void SvgaRectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// Midpoint circle outline on integers.
void SvgaCircle(int16_t cx, int16_t cy, int16_t r, uint8_t colour);
// Stepped as doubles would step it (console/line_steps.h), one pixel per
// column or row along the longer axis, from (x1, y1) to exactly (x2, y2).
// Equal end points plot that one pixel.
void SvgaLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);

// Blank and unblank the display; video memory keeps what is drawn meanwhile.
void ScreenOff();
void ScreenOn();
