#include "mixer/cd/player_state.h"

#include "mixer/cd/ab_repeat.h"
#include "mixer/cd/cd_info_window.h"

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
    // A window left open by an earlier run of the same machine is not
    // open in this one.
    cdInfoWindow = TextWindow{};
    abRepeatWindow = TextWindow{};
}
