// What both graphic screens do on the way in and out: leave text mode for
// mode 13h, and come back to the text mode in use before, its row count
// included. The caller closes the text layout before and rebuilds it after.
#pragma once

#include <stdint.h>

// Remembers the text mode's rows, then sets mode 13h.
void EnterGraphicScreen();
// Discards every key still waiting and sets the remembered text mode again.
void LeaveGraphicScreen();
// "SB DSP not found. Exiting..." in red at (48, y), then 2.56 seconds.
void ShowNoCardMessage(int16_t y);
void DiscardKeys();
