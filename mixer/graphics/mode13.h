// Drawing in the VGA's 320x200 mode with 256 colours: the mode set, pixels,
// lines, boxes and text from FontTable in two sizes.
//
// Nothing is clipped: a pixel (x, y) is the byte at (320y + x) mod 65536 of
// the 64 KB window, so x = -1 is the last pixel of the row above and rows
// from 200 on fall into the unshown bytes from 64000 up.
#pragma once

#include <stdint.h>

const int16_t ScreenWidth = 320;
const int16_t ScreenHeight = 200;

void SetMode13(); // the BIOS clears the screen and loads its 256 colours
void PutPixel(int16_t x, int16_t y, uint8_t colour);
uint8_t GetPixel(int16_t x, int16_t y);
// Both ends included; stepped as doubles would step it (console/line_steps.h),
// halves rounded away from 0.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// Columns x1..x2-1 of rows y1..y2-1 (the row count taken as 8 bits).
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// 8x8 cells, the first cell's top-left pixel at (x + 1, y + 1). Only the
// glyphs' set pixels are drawn; the background stays.
void DrawFontText(int16_t x, int16_t y, const char* text, uint8_t colour);
void DrawFontText(int16_t x, int16_t y, const char* text, uint8_t length, uint8_t colour);
// 16x16 cells: each glyph pixel one screen pixel, 2 apart, the first at
// (x + 2, y + 2).
void DrawSpacedFontText(int16_t x, int16_t y, const char* text, uint8_t colour);
void DrawSpacedFontText(int16_t x, int16_t y, const char* text, uint8_t length, uint8_t colour);
