// The simulated PC's time of day at power-on: the host's local time, or
// the one --clock fixes for runs that must come out alike.
#pragma once

#include "host/sim/machine.h"

#include <string>

// HH:MM:SS or HH:MM:SS.hh, two digits each, 00:00:00 to 23:59:59.99;
// false leaves the machine as it was.
bool ParseTimeOfDay(const std::string& text, MachineConfig& machine);
// The host's local time of day, to the hundredth.
void SetLocalTimeOfDay(MachineConfig& machine);
