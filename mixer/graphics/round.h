// Floating point to screen coordinates, the same on both platforms.
#pragma once

#include <stdint.h>

// To the nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3).
inline int16_t RoundHalfAway(double value) {
    return value < 0 ? static_cast<int16_t>(-static_cast<int32_t>(0.5 - value))
                     : static_cast<int16_t>(static_cast<int32_t>(value + 0.5));
}

// Cut towards zero (2.9 gives 2, -2.9 gives -2).
inline int16_t Truncate(double value) {
    return static_cast<int16_t>(static_cast<int32_t>(value));
}
