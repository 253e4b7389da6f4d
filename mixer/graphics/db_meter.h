// The dB meter (Shift+F7): two analogue-style meters for the positive and
// the negative peaks of the ADC input, with fast pointers, slow markers and
// a bar under both, one frame per vertical retrace.
#pragma once

#include <stdint.h>

void DbMeterScreen();

// The frame's level from a held peak that falls by at most 2 a frame:
// the peak shows at once, a lower one lets the hold fall. The positive
// side answers 0..128, the negative side -127..0.
int16_t FollowPositivePeak(int16_t& hold, int16_t peak);
int16_t FollowNegativePeak(int16_t& hold, int16_t peak);
// The slow marker (in half levels) creeps half a level towards level when
// more than 1 away.
void CreepMarker(int16_t& markerHalves, int16_t level);
