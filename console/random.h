// The programs' pseudo-random numbers: a linear congruential generator,
// seeded once from the time of day.
#pragma once

#include <stdint.h>

void Randomize(); // seed from the time of day
void SetRandomSeed(uint32_t seed);
uint16_t Random(uint16_t range); // 0 <= value < range; 0 when range is 0
