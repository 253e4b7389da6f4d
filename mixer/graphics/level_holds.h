// The held, decaying peaks of sample - 127 that the dB meter shares with
// the main screen's level display and crazy mode.
#pragma once

#include <stdint.h>

// Every change is by a whole step, so whole numbers hold them exactly.
extern int16_t levelHoldPositive;
extern int16_t levelHoldNegative;
