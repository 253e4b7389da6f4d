// The module's side: its table of entry points.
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

void KeyWait(bool blocking, unsigned emptyPolls) {
    frontEnd->OnKeyWait(blocking, emptyPolls);
}

void RealTimeWait(uint64_t ahead) {
    frontEnd->OnRealTimeWait(ahead);
}

const TerminalModule Module = {StartFrontEnd, StopFrontEnd, KeyWait, RealTimeWait, WritePngShot};

} // namespace

extern "C" __attribute__((visibility("default"))) const TerminalModule* TavlinTerminalModule() {
    return &Module;
}
