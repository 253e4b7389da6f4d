// The run on the page: the machine powered on with the page's settings, the
// program run to its end while the page's event loop goes on. The program
// never knows: where it waits (a key, real time to catch up) the run
// sleeps through emscripten_sleep, which hands the browser back its thread
// (Asyncify) and resumes the program where it stood.
#include "host/launcher/machine_state.h"
#include "host/sim/sim.h"
#include "host/web/web_exports.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <emscripten.h>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct WebRun {
    MachineConfig config;
    bool running = false;
    bool paused = false;      // the tab in the background
    bool stopRequested = false;
    Clock::time_point lastYield = Clock::now();
    std::string saved; // the last state handed to the page
};

WebRun run;

// The browser's thread is given back at least this often, so the page
// stays responsive and frames are drawn while the program works.
const std::chrono::milliseconds YieldInterval(8);
const int BlockingSleepMs = 10;

struct StopRun {};

// Sleeps on the page; a background tab sleeps until it is back, and the
// program's clock does not jump over the time it was away.
void Sleep(int milliseconds) {
    emscripten_sleep(static_cast<unsigned>(milliseconds));
    if (run.paused) {
        while (run.paused && !run.stopRequested)
            emscripten_sleep(100);
        SimFollowRealTime(true);
    }
    run.lastYield = Clock::now();
    if (run.stopRequested)
        throw StopRun{};
}

void YieldIfDue() {
    if (Clock::now() - run.lastYield >= YieldInterval)
        Sleep(0);
}

void KeyWait(bool blocking, unsigned emptyPolls) {
    SimSyncRealTime();
    if (blocking) {
        // The clock goes on meanwhile, so the sound keeps playing.
        while (SimKeysWaiting() == 0) {
            Sleep(BlockingSleepMs);
            SimSyncRealTime();
        }
        return;
    }
    if (emptyPolls >= 4) {
        Sleep(1);
        SimSyncRealTime();
    } else {
        YieldIfDue();
    }
}

void WaitForRealTime(uint64_t ahead) {
    Sleep(static_cast<int>(ahead / 1000));
}

char* CopyOut(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

extern "C" {

// Settings for the next power-on: text rows at start, the DOS command tail,
// line in and microphone from the page's capture (else the test signal).
EMSCRIPTEN_KEEPALIVE void WebConfigure(const char* commandTail, int liveInput) {
    run.config = MachineConfig{};
    run.config.commandTail = commandTail;
    run.config.input = liveInput ? SimInputKind::Live : SimInputKind::TestSignal;
    WebLiveInputEnable(liveInput != 0);
    run.config.live = WebLiveInput();
}

// A fresh machine, then the kept state on it (empty: none). Answers 1 when
// the state was applied, 0 when there was none or it was refused.
EMSCRIPTEN_KEEPALIVE int WebPowerOn(const char* state) {
    SimPowerOn(run.config);
    if (state == nullptr || state[0] == 0)
        return 0;
    return ApplyMachineState(state) ? 1 : 0;
}

// The machine's state as the page keeps it; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* WebSaveState() {
    return CopyOut(SerializeMachineState());
}

// Runs the program to its end (async on the page); answers its exit code,
// or -1 when the page stopped it.
EMSCRIPTEN_KEEPALIVE int WebRunProgram() {
    run.running = true;
    run.stopRequested = false;
    run.lastYield = Clock::now();
    SimFollowRealTime(true);
    SimSetKeyWaitHook(KeyWait);
    SimSetRealTimeWait(WaitForRealTime);
    WebAudioStart();
    int code;
    try {
        code = SimRun(WebProgramEntry);
    } catch (const StopRun&) {
        code = -1;
    }
    WebAudioStop();
    SimSetKeyWaitHook(nullptr);
    SimSetRealTimeWait(nullptr);
    SimFollowRealTime(false);
    run.running = false;
    return code;
}

EMSCRIPTEN_KEEPALIVE void WebStop() {
    run.stopRequested = true;
}

EMSCRIPTEN_KEEPALIVE void WebPause(int paused) {
    run.paused = paused != 0;
}

EMSCRIPTEN_KEEPALIVE int WebRunning() {
    return run.running ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double WebProgramTime() {
    return static_cast<double>(SimNow()) / 1000.0;
}

} // extern "C"
