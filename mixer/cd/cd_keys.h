// The CD player's keys, for the key dispatch of the interactive loop, and
// its steps in each idle pass.
#pragma once

#include <stdint.h>

// A character key (letters already upper-cased); false when it is not a
// CD key.
bool CdCharacterCommand(char character);
// An extended key by its scan code; false when it is not a CD key.
bool CdExtendedCommand(uint8_t scan);
// The CD steps of an idle pass, in the light green the live rows use: the
// info rows while the info window is shown, then the A-B repeat check.
void CdIdleSteps();
