// The module's side: its table of entry points.
#include "host/sim/clock.h"
#include "host/terminal/front_end.h"
#include "host/terminal/png_shot.h"
#include "host/terminal/terminal_module.h"

namespace {

TerminalFrontEnd* frontEnd = nullptr;

bool StartFrontEnd(std::string& error) {
    if (frontEnd == nullptr)
        frontEnd = new TerminalFrontEnd; // kept: the exit handlers may still use it
    return frontEnd->Start(error);
}

void StopFrontEnd() {
    if (frontEnd != nullptr)
        frontEnd->Stop();
}

// The run's end leaves the module as an answer, not as an exception
// (terminal_module.h).
template <typename Hook> bool GoesOn(Hook hook, int& endSignal) {
    try {
        hook();
        return true;
    } catch (const TerminalQuit& quit) {
        endSignal = quit.signal;
        return false;
    }
}

bool KeyWait(bool blocking, unsigned emptyPolls, int& endSignal) {
    return GoesOn([&] { frontEnd->OnKeyWait(blocking, emptyPolls); }, endSignal);
}

bool RealTimeWait(uint64_t ahead, int& endSignal) {
    return GoesOn([&] { frontEnd->OnRealTimeWait(ahead); }, endSignal);
}

const TerminalModule Module = {StartFrontEnd, StopFrontEnd, KeyWait, RealTimeWait, WritePngShot};

} // namespace

extern "C" __attribute__((visibility("default"))) const TerminalModule* TavlinTerminalModule() {
    return &Module;
}
