// The closing animation: a spiral of short strokes grows around (140, 202)
// while the palette rotates one entry a frame, paced by the vertical
// retrace, until Esc. Holding the grave-accent key lifts the pacing.
#pragma once

#include <stdint.h>

struct SpiralState {
    // Frames since the animation began; wraps from 65535 to 0.
    uint16_t frameCounter;
    // The colour of the next stroke: 58 first, then 59 ... 255, 1 ... 255, 1 ...
    uint8_t lineColour;
};

// lineColour = 58, frameCounter = 0.
void SpiralInit();
const SpiralState& Spiral();
// The colour after the given one: 255 is followed by 1, never by 0.
uint8_t NextLineColour(uint8_t colour);
// Where the stroke of a frame starts, before its offset of 20 rows down.
void SpiralPoint(uint16_t frame, int16_t& px, int16_t& py);
// One frame's stroke (none from frame 2320 on), then the colour and the
// counter move on.
void DrawSpiralStep();
// The loop, one pass per frame, until port 60h shows Esc.
void RunSpiral();
