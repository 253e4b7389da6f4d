/*
 * Draws the demo's pictures with loops whose counter sets both the geometry and the colour.
 * Positions are worked out in 32 bits and narrowed by Coordinate and Colour on the way into the
 * graphics calls. Captions go through DrawBigText, while DrawWheel takes its directions from the
 * degree tables by way of ScaleSine.
 */
#include "demo/scenes.h"

#include "console/table_sines.h"
#include "demo/big_font.h"
#include "demo/demo_sines.h"
#include "demo/svga.h"

namespace {

int16_t Coordinate(int32_t value) {
    return static_cast<int16_t>(value);
}

uint8_t Colour(int32_t value) {
    // The scenes' values reach at most 180, so none wraps here.
    return static_cast<uint8_t>(value);
}

} // namespace

void DrawTitleCaptions() {
    DrawBigText(16, 10, "Mova First Demo v0.99b...", 0, 'U');
    DrawBigText(100, 460, "640x480x256", 132, 'U');
    DrawBigText(548, 64, "September 97", 84, 'A');
    DrawBigText(560, 80, "ESC 4 Escape", 170, 'N');
}

void DrawUpperFan() {
    // The first corner lies below the second, so each rectangle is only
    // its two horizontal edges: one line of each fan.
    for (int32_t i = 4; i <= 159; ++i)
        SvgaRectangle(Coordinate(480 - i), Coordinate(215 + (95 * i) / 160), Coordinate(480 + i),
                      Coordinate(215 - (40 * i) / 160), Colour(i));
    DrawBigText(380, 210, "MOVA         SOFT", 184, 'V');
}

void DrawLowerFrames() {
    for (int32_t i = 18; i <= 140; ++i)
        SvgaRectangle(Coordinate(480 - i), Coordinate(358 - (40 * i) / 160), Coordinate(480 + i),
                      Coordinate(368 + (95 * i) / 160), Colour(i));
}

// Centre and radius grow together, in colours 93 to 142: from (2, 350) the last circle is centred
// on (52, 400) with radius 50.
void DrawCircleTrail(int16_t a, int16_t b) {
    for (int32_t i = 1; i <= 50; ++i)
        SvgaCircle(Coordinate(a + i), Coordinate(b + i), Coordinate(i), Colour(i + 92));
}

void DrawTriangle() {
    for (int32_t i = 1; i <= 150; ++i)
        SvgaLine(Coordinate(480 - i), Coordinate(16 + i), Coordinate(480 + i), Coordinate(16 + i),
                 Colour(i));
}

void DrawDiagonalBand(int16_t a, int16_t b) {
    for (int32_t i = 1; i <= 50; ++i)
        SvgaLine(Coordinate(a + i), Coordinate(b + i + 50), Coordinate(a + 50 + i),
                 Coordinate(b + i), Colour(i));
}

void DrawWheel(int16_t cx, int16_t cy, int16_t r) {
    // Each line passes through the centre, so half a turn of angles covers the full circle.
    for (int32_t i = 1; i <= 180; ++i) {
        int32_t s = ScaleSine(DemoSines[i], static_cast<uint16_t>(r), 1);
        int32_t o = ScaleSine(DemoCosines[i], static_cast<uint16_t>(r), 1);
        SvgaLine(Coordinate(cx - s), Coordinate(cy - o), Coordinate(cx + s), Coordinate(cy + o),
                 Colour(i));
    }
}
