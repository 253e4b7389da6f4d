// The sound side of a launch: where the card's output goes (--audio), the
// recording device (--input=capture), the speaker's log and the beeps.
#pragma once

#include "host/sim/machine.h"

#include <string>

struct SoundOptions {
    std::string audio;         // "auto", "none", a WAV file; empty: by the kind of run
    bool stats = false;        // --audio-stats
    std::string speakerLog;    // --speaker-log=FILE
    bool capture = false;      // --input=capture[:DEVICE]
    std::string captureDevice; // empty: the default recording device
};

// Before power-on: opens the recording device into the machine's inputs
// (none found: one line, and the inputs are silent).
void SoundPrepareMachine(const SoundOptions& options, MachineConfig& machine, const char* program);
// After power-on: starts the output. interactive: a run in the terminal,
// whose clock follows real time and whose beeps a user should notice.
void SoundStart(const SoundOptions& options, bool interactive, const char* program);
// After the run: the rest of the output, the speaker's log, the stats.
void SoundFinish(const SoundOptions& options, const char* program);
// While the terminal shows the program, problems wait until it is given
// back; then they are printed.
void SoundHoldWarnings(bool hold);
