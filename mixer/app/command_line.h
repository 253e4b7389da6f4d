// The command line: each parameter carried out at once, left to right; a bad
// one is reported and skipped.
#pragma once

#include "console/params.h"

#include <stdint.h>

void CommandLineInit();
// Answers whether the interactive environment is to open.
bool ParseCommandLine();
// Whether a switch (/d, /i, #q) asked for the interactive environment.
bool InteractiveRequested();
// Reads the value of parameter index (a volume switch) and, when valid,
// sets both levels of device and writes them to the chip.
bool ApplyOptionVolume(uint8_t device, uint8_t parameterIndex);
// The value text of a volume switch as a number's low 8 bits.
bool ParseOptionValue(const char* text, uint8_t& value);
