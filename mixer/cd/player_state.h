// The CD player's settings, kept for the whole run.
#pragma once

#include "mixer/textwin/text_window.h"

#include <stdint.h>

struct CdPlayerState {
    uint8_t seekTime;  // seconds
    uint16_t abPointA; // HSG seconds (disk seconds - 2)
    uint16_t abPointB; // disk seconds
    bool abRepeatWindowShown;
    bool cdInfoWindowShown;
    TextWindow cdInfoWindow;
    TextWindow abRepeatWindow;
};

extern CdPlayerState cdPlayer;

void CdPlayerInit();
