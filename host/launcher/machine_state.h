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

enum class StateLoad {
    Loaded,     // applied, or no file yet (a machine never run before)
    Damaged,    // reported; the run's state replaces it
    Unreadable, // reported; the file is kept and this run saves nothing
};
// Applies the file's state to the machine (after SimPowerOn); message is the
// one-line report for Damaged and Unreadable.
StateLoad LoadMachineState(const std::string& path, std::string& message);
// Writes the machine's state atomically (a temporary file, then rename);
// only ever replaces a regular file.
bool SaveMachineState(const std::string& path, std::string& message);

// The text form, for tests.
std::string SerializeMachineState();
bool ApplyMachineState(const std::string& text);
