// The monitor-care settings and the idle counter, shared by the key loop,
// the status panel and the screen saver.
#pragma once

#include <stdint.h>

struct SaverState {
    bool screenSaverEnabled;
    bool crazyMode;
    uint8_t idleStage;
};

extern SaverState saverState;

void SaverStateInit();
