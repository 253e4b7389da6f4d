// One frame of the dB meter on screen: both boxes cleared and their
// pointers drawn, the bar row, the two slow markers and the trails that
// clear the arc around them, for the frame's levels and markers.
#pragma once

#include <stdint.h>

struct MeterFrame {
    int16_t left;       // 0..128
    int16_t right;      // -127..0
    int16_t needleLeft; // the markers, in half levels
    int16_t needleRight;
};

// Ready for a visit: works out where the markers' pixels fall on the arc
// for every position the markers and their trails reach, and forgets the
// last frame shown.
void StartMeterFrames();
// Draws frame in the order the meter always has; a frame equal to the one
// before is left as it stands, since drawing it again writes the same
// colours to the same pixels.
void DrawMeterFrame(const MeterFrame& frame);
