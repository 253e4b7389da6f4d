// Where the dB meter's dots, rings, pointers and markers fall: pixel
// offsets from a meter's centre, from sine tables in whole numbers. A level
// of 127 is half a turn; the markers move in tenths of a level.
#pragma once

#include <stdint.h>

// Where the two meters stand: their scale centres' columns and row, the
// pointers' pivot row, and the pointers' colours.
const int16_t LeftCentre = 90;
const int16_t RightCentre = 230;
const int16_t CentreRow = 120;
const int16_t PivotRow = 134;
const uint8_t LeftColour = 51;
const uint8_t RightColour = 53;

struct MarkerOffsets {
    int16_t across; // 52 times the cosine
    int16_t upper;  // 33 times the sine
    int16_t trail;  // 34 times the sine
    int16_t lower;  // 33.9 times the sine
};

MarkerOffsets MarkerAt(int16_t levelTenths);

// The pointer's tip: 40 times the cosine, 20 times the sine of a level.
int16_t PointerAcross(int16_t level);
int16_t PointerUp(int16_t level);

struct ScaleDot {
    int16_t innerX, innerY, outerX, outerY;
};

// The scale's dots at 8, 16 ... 168 degrees: radii 50 and 54 across, 31.8
// and 35.2 up.
ScaleDot ScaleDotAt(int16_t degrees);

// The ring round a pivot, -38 ... 217 degrees: 5 times the cosine across,
// 4 times the sine down.
int16_t PivotAcross(int16_t degrees);
int16_t PivotDown(int16_t degrees);
