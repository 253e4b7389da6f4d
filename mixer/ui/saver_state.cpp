/*
 * Holds the shared saver settings; the screen saver starts enabled.
 */
#include "mixer/ui/saver_state.h"

SaverState saverState;

void SaverStateInit() {
    saverState = {};
    saverState.screenSaverEnabled = true;
}
