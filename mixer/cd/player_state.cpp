#include "mixer/cd/player_state.h"

uint8_t seekTime = 5;
uint16_t abPointA = 0;
uint16_t abPointB = 0;
bool abRepeatWindowShown = false;
bool cdInfoWindowShown = false;

void CdPlayerInit() {
    seekTime = 5;
    abPointA = 0;
    abPointB = 0;
    abRepeatWindowShown = false;
    cdInfoWindowShown = false;
}
