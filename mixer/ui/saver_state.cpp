#include "mixer/ui/saver_state.h"

bool screenSaverEnabled = true;
bool crazyMode = false;
uint8_t idleStage = 0;

void SaverStateInit() {
    screenSaverEnabled = true;
    crazyMode = false;
    idleStage = 0;
}
