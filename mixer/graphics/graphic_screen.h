// What both graphic screens do on the way in and out: leave the text
// layout for mode 13h, and come back to the text mode in use before, its
// row count included, with the layout rebuilt.
#pragma once

#include <stdint.h>

// Closes the layout's windows, remembers the text mode's rows, then sets
// mode 13h.
void EnterGraphicScreen();
// Discards every key still waiting, sets the remembered text mode again and
// rebuilds the layout.
void LeaveGraphicScreen();
// "SB DSP not found. Exiting..." in red at (48, y), then 2.56 seconds.
void ShowNoCardMessage(int16_t y);
void DiscardKeys();
