// The CD player's settings, kept for the whole run.
#pragma once

#include <stdint.h>

extern uint8_t seekTime; // seconds
extern uint32_t abPointA;
extern uint32_t abPointB;
extern bool abRepeatWindowShown;
extern bool cdInfoWindowShown;

void CdPlayerInit();
