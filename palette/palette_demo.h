// The demo's smaller palette layer: the shared operations and a rotation of
// entries 1..255 (entry 0, the background, never moves).
#pragma once

#include "palette/palette.h"

// Prints the layer's start-up line.
void PaletteInit();
void RotatePalette();
