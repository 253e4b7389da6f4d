// The demo's captions and geometric scenes, each drawn through the graphics
// layer with the colours of the palette the VESA mode set leaves.
#pragma once

#include <stdint.h>

// Four captions, one in each style of the big font.
void DrawTitleCaptions();
// Pairs of lines fanning out from (480, 215), down to row 309 and up to row
// 176, with the "MOVA SOFT" caption across them.
void DrawUpperFan();
// Rectangle outlines growing from (462, 354)-(498, 378) to (340, 323)-(620, 451).
void DrawLowerFrames();
// 50 circles growing along the diagonal from (a, b).
void DrawCircleTrail(int16_t a, int16_t b);
// A triangle filled line by line below (480, 16).
void DrawTriangle();
// 50 parallel diagonals rising to the right, side by side from (a, b).
void DrawDiagonalBand(int16_t a, int16_t b);
// 180 diameters of the circle of radius r around (cx, cy), one per degree.
void DrawWheel(int16_t cx, int16_t cy, int16_t r);
