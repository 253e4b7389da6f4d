// The launchers' standard streams, and their one-line messages on standard
// error ("program: message"), written with stdio so that a run loads none of
// the iostream machinery. What goes to standard output (shots,
// the screen at the end, --help) is the run's result: a write that fails
// (a closed pipe, a full disk, a closed descriptor) is noted, never a death
// by SIGPIPE, so the run can end the normal way and say so.
#pragma once

#include <stdexcept>
#include <string>

// At the start of a run: no failure noted yet, SIGPIPE ignored; descriptors 0 to 2 that are closed
// are opened on /dev/null, so no file the run opens later takes their place (descriptor 1
// read-only, so that writes to it fail as they would have).
void GuardStandardStreams();
// Writes and flushes; false once any write has failed.
bool WriteStandardOutput(const std::string& text);
// Empty while every write went through, else the reason of the first
// failure: "No space left on device".
std::string StandardOutputFailure();

// Thrown from a key script's shot when its output cannot be written: the
// run ends there, as a script that has ended does.
struct OutputLost : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void PrintMessage(const std::string& program, const std::string& message);
