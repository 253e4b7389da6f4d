// The simulated machine stays powered between host runs, as real hardware
// does: its device state (mixer registers, CD drives) lives in a small file
// under the XDG state directory. A file that is damaged or not ours is never
// trusted: it is reported in one line and the machine starts from defaults.
//
// Virtual time starts at 0 in every run, so the state holds positions, not
// times: a CD that was playing when a run ended goes on from the same sector
// when the next run starts. Time between runs does not count, as if the
// machine had been suspended.
#pragma once

#include <string>

// $XDG_STATE_HOME/tavlin/machine.state, or ~/.local/state/tavlin/...
std::string DefaultStatePath();

// Applies the file's state to the machine (after SimPowerOn). Answers false
// with a one-line message when the file exists but cannot be trusted; a
// missing file is not an error.
bool LoadMachineState(const std::string& path, std::string& message);
// Writes the machine's state atomically (a temporary file, then rename).
bool SaveMachineState(const std::string& path, std::string& message);

// The text form, for tests.
std::string SerializeMachineState();
bool ApplyMachineState(const std::string& text);
