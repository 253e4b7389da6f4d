// The monitor-care settings and the idle counter, shared by the key loop,
// the status panel and the screen saver.
#pragma once

#include <stdint.h>

extern bool screenSaverEnabled;
extern bool crazyMode;
extern uint8_t idleStage;

void SaverStateInit();
