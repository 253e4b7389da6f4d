// The two small spinners in the "About:" window, turned once per idle pass.
#pragma once

#include <stdint.h>

extern uint8_t spinnerCounter;

void SpinnersInit();
// Draws both spinners in the attribute in force, then counts the pass.
void DrawSpinners();
