#include "mixer/textwin/break_guard.h"

#include "console/platform.h"

namespace {

BreakGuard breakGuard;

// Runs at interrupt time: only the speaker and the delay, no program state.
void BreakBeep() {
    SpeakerOn(99);
    DelayMs(99);
    SpeakerOff();
}

} // namespace

void BreakGuardInit(BreakGuard& guard) {
    guard.savedVector = BreakVectorGet();
    BreakHandlerInstall(BreakBeep);
}

void BreakGuardDone(BreakGuard& guard) {
    if (guard.savedVector != 0)
        BreakVectorSet(guard.savedVector);
}

void ProgramBreakGuardInit() {
    BreakGuardInit(breakGuard);
}

void EndProgram(uint8_t exitCode) {
    BreakGuardDone(breakGuard);
    ProgramExit(exitCode);
}
