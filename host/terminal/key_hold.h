// How a key from the terminal is held down on the simulated keyboard.
// Terminals report presses, never releases: a key counts as held from its
// arrival until its auto-repeat stops arriving. The first repeat comes after
// the terminal's repeat delay (usually 250 to 500 ms), the next ones every
// 30 to 50 ms, so the key is let go 600 ms after a first press and 100 ms
// after a repeat, each a little longer than the gap it waits for.
#pragma once

#include <cstdint>

// Types the key (BIOS code) into the buffer and holds it at port 60h.
void TypeAndHoldKey(uint16_t key);
