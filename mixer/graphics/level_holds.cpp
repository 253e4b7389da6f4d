/*
 * Both held peaks start at 0, the level of silence.
 */
#include "mixer/graphics/level_holds.h"

int16_t levelHoldPositive = 0;
int16_t levelHoldNegative = 0;
