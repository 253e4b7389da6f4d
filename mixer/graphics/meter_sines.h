// Sines of the dB meter's levels and its backdrop's pixel offsets (made by
// tools/trigtables).
#pragma once

#include <stdint.h>

extern const int32_t MeterSines[636];
const int16_t ScaleDotCount = 21;
extern const int8_t ScaleDotOffsets[ScaleDotCount][4];
const int16_t PivotRingCount = 256;
extern const int8_t PivotRingOffsets[PivotRingCount][2];
