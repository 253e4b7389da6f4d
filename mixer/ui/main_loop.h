// The key loop of the interactive environment: a redraw per key, idle
// passes while no key waits, then the key's command. Left with Esc.
#pragma once

#include <stdint.h>

struct MainLoopState {
    uint8_t currentDevice; // MixerDevice 1..6
};

extern MainLoopState mainLoop;

void MainLoopInit();
void RunInteractiveLoop();
