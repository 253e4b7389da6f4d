#include "mixer/cd/player_state.h"

CdPlayerState cdPlayer;

// A window left open by an earlier run of the same machine is not open in
// this one.
void CdPlayerInit() {
    cdPlayer = {};
    cdPlayer.seekTime = 5;
}
