// The CD player's settings, kept for the whole run.
#pragma once

#include <stdint.h>

extern uint8_t seekTime;  // seconds
extern uint16_t abPointA; // HSG seconds (disk seconds - 2)
extern uint16_t abPointB; // disk seconds
extern bool abRepeatWindowShown;
extern bool cdInfoWindowShown;

void CdPlayerInit();
