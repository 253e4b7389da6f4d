// The two small spinners in the "About:" window, turned once per idle pass.
#pragma once

#include <stdint.h>

void SpinnersInit();
// Draws both spinners in the attribute in force, then counts the pass.
void DrawSpinners();
