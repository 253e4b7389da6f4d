/*
 * Looks up sines and ready-made offsets in whole-number tables and scales the sines to pixels; the
 * caller adds the meter's centre.
 */
#include "mixer/graphics/meter_geometry.h"

#include "console/table_sines.h"
#include "mixer/graphics/meter_sines.h"

namespace {

// A quarter turn is 63.5 levels, so the table's 636 entries run from 0 to 635 tenths, both ends
// included.
const int16_t QuarterTenths = 635;
const int16_t FirstDotDegrees = 8;
const int16_t FirstRingDegrees = -38;

int32_t LevelSine(int32_t tenths) {
    return QuarterTableSine(MeterSines, QuarterTenths, tenths);
}
int32_t LevelCosine(int32_t tenths) {
    return QuarterTableCosine(MeterSines, QuarterTenths, tenths);
}
const int8_t* RingAt(int16_t degrees) {
    // -38 is entry 0 and 217 is entry 255, the last.
    return PivotRingOffsets[degrees - FirstRingDegrees];
}

} // namespace

MarkerOffsets MarkerAt(int16_t levelTenths) {
    int32_t s = LevelSine(levelTenths);
    return MarkerOffsets{ScaleSine(LevelCosine(levelTenths), 52, 1), ScaleSine(s, 33, 1),
                         ScaleSine(s, 34, 1), ScaleSine(s, 339, 10)};
}

int16_t PointerAcross(int16_t level) {
    return ScaleSine(LevelCosine(10 * static_cast<int32_t>(level)), 40, 1);
}

int16_t PointerUp(int16_t level) {
    return ScaleSine(LevelSine(10 * static_cast<int32_t>(level)), 20, 1);
}

ScaleDot ScaleDotAt(int16_t degrees) {
    // 8 degrees is entry 0 and 168 is entry 20, the last; degrees must be a multiple of 8 in that
    // range.
    const int8_t* dot = ScaleDotOffsets[(degrees - FirstDotDegrees) / 8];
    return ScaleDot{dot[0], dot[1], dot[2], dot[3]};
}

int16_t PivotAcross(int16_t degrees) {
    return RingAt(degrees)[0];
}

int16_t PivotDown(int16_t degrees) {
    return RingAt(degrees)[1];
}
