// The key loop of the interactive environment: a redraw per key, idle
// passes while no key waits, then the key's command. Left with Esc.
#pragma once

#include <stdint.h>

void MainLoopInit(); // the current device back to CD Audio
// The device the faders and the device keys work on, MixerDevice 1..6.
uint8_t CurrentDevice();
void SetCurrentDevice(uint8_t device);
void RunInteractiveLoop();
