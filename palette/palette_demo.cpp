/*
 * Prints a start-up line and rotates all colours but entry 0.
 */
#include "palette/palette_demo.h"

#include "console/console.h"

void PaletteInit() {
    ConsoleWrite("The \xFEMova Palette UNIT v1.02 Ready...");
    ConsoleWriteLine();
}

void RotatePalette() {
    RotateEntries(1, 255);
}
