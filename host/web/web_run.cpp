// The run on the page: the machine powered on with the page's settings, the
// program run to its end while the page's event loop goes on. The program
// never knows: where it waits (a key, real time to catch up) the run
// sleeps, which hands the browser back its thread (Asyncify) and resumes
// the program where it stood.
#include "host/front_end/front_end_run.h"
#include "host/front_end/monitor_model.h"
#include "host/launcher/machine_state.h"
#include "host/launcher/options.h"
#include "host/messages/outside_text.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"
#include "host/sim/monotonic_clock.h"
#include "host/web/web_exports.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <emscripten.h>
#include <string>
#include <vector>

namespace {

using Clock = MonotonicClock;

struct WebRun {
    MachineConfig config;
    bool discChosen = false; // --cd-image: the drive gets that disc
    bool running = false;
    bool paused = false; // the tab in the background
    bool stopRequested = false;
    Clock::time_point lastYield = Clock::now();
    uint64_t yieldCheckAt = 0; // program time of the next look at the clock
    std::string saved;         // the last state handed to the page
};

WebRun run;

// The browser's thread is given back at least this often, so the page
// stays responsive and frames are drawn while the program works.
const std::chrono::milliseconds YieldInterval(8);
const uint64_t YieldCheckMicros = 5000;
// A key typed wakes the wait at once.
const std::chrono::milliseconds KeyWaitSliceMs(50);
// A stop or a key typed wakes a sleep at once, so its slices may be long.
const int SleepSliceMs = 100;

struct StopRun {};

// Sleeps on the page (Asyncify) until the time is up or the page wakes the
// run early through Module.webWake (a key typed, a stop, the tab shown
// again): a long sleep costs one timer and still answers a key at once.
// Once the program's stack is unwound the page's Module.onNap runs (it
// draws the screen and takes the sound then, in the same wake-up), inside
// the sleep's time, so the sleep lasts what was asked.
// clang-format off
EM_ASYNC_JS(void, WebNap, (int milliseconds), {
    await null;
    await new Promise(function(resolve) {
        var timer = setTimeout(function() { Module.webWake = null; resolve(); }, milliseconds);
        Module.webWake = function() { clearTimeout(timer); Module.webWake = null; resolve(); };
        if (Module.onNap) Module.onNap();
    });
});
// clang-format on

// Sleeps on the page, in slices so that a stop is taken at once; a
// background tab sleeps until it is back, and the program's clock does not
// jump over the time it was away.
void Sleep(int milliseconds) {
    do {
        int slice = milliseconds < SleepSliceMs ? milliseconds : SleepSliceMs;
        WebNap(slice);
        // The program stands at a safe point: the keys that came meanwhile
        // (Ctrl+Break's handler among them) are the machine's now.
        WebKeysDeliver();
        milliseconds -= slice;
        if (run.paused) {
            while (run.paused && !run.stopRequested)
                WebNap(SleepSliceMs);
            SimFollowRealTime(true);
        }
        if (run.stopRequested)
            throw StopRun{};
    } while (milliseconds > 0);
    run.lastYield = Clock::now();
}

// A program that waits a millisecond a pass (the mixer's idle loop) would
// wake the page a few hundred times a second; its clock may run this far
// ahead of real time before it sleeps the whole lead off, one wake-up of
// the page a batch (the page draws the screen and takes the sound in it).
// A key typed meanwhile wakes it at once (and the page draws the screen at
// the next sleep). A text screen shows each batch's end, 20 times a
// second; a graphic one is drawn every frame the browser paints, so its
// batches stay shorter than a frame.
const uint64_t TextPageSlack = 50000;
const uint64_t GraphicPageSlack = 16000;

// The program's waits on the page: each a sleep that hands the browser its
// thread (the page draws and takes the sound meanwhile).
class PageRun : public FrontEndRun {
  protected:
    void Serve(Micros upTo) override {
        Sleep(static_cast<int>((upTo.count() + 999) / 1000)); // never shorter than asked
    }
    Micros KeyWaitSlice() const override { return KeyWaitSliceMs; }
    // Reading the browser's clock costs a call out of the module: a loop
    // that tests for keys a thousand times a second looks at it once every
    // few milliseconds of its own time.
    bool LookDue() override {
        if (SimNow() < run.yieldCheckAt)
            return false;
        run.yieldCheckAt = SimNow() + YieldCheckMicros;
        return Clock::now() - run.lastYield >= YieldInterval;
    }
    uint64_t RealTimeSlack() const override {
        return InGraphicsMode() ? GraphicPageSlack : TextPageSlack;
    }
};

char* CopyOut(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

extern "C" {

// Settings for the next power-on: the machine as the host launchers'
// options set it up (COUNT of them, each one option as a launcher's
// argument is, e.g. "--rows=50"), the DOS command tail, and line in and
// the microphone from the page's capture. An option that holds a control
// character is refused whole: it came from a name the visitor chose.
// Answers "" or the one-line reason the options were refused (the caller
// frees it).
EMSCRIPTEN_KEEPALIVE char* WebConfigure(const char* const* machineOptions, int count,
                                        const char* commandTail, int liveInput) {
    std::vector<std::string> words = {"page"};
    for (int i = 0; i < count; ++i) {
        std::string option = machineOptions[i];
        for (unsigned char c : option)
            if (c < 0x20 || c == 0x7F)
                return CopyOut("a machine option holds a control character: " +
                               EscapeOutsideText(option));
        words.push_back(option);
    }
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    LaunchOptions options = ParseLaunchOptions(static_cast<int>(argv.size()), argv.data());
    if (!options.error.empty())
        return CopyOut(options.error);
    run.config = options.machine;
    run.discChosen = options.discChosen;
    run.config.commandTail = commandTail;
    WebLiveInputEnable(liveInput != 0);
    if (liveInput) {
        run.config.input = SimInputKind::Live;
        run.config.live = WebLiveInput();
    }
    return CopyOut("");
}

// A fresh machine, then the kept state on it (empty: none). Answers 1 when
// the state was applied, 0 when there was none or it was refused, 2 when
// it was applied but knew a disc the drive no longer has (one the visitor
// dropped and the browser did not keep): the drive holds the machine's own
// disc again, so that the mixer shows the tracks that play.
EMSCRIPTEN_KEEPALIVE int WebPowerOn(const char* state) {
    SimPowerOn(run.config);
    bool applied = state != nullptr && state[0] != 0 && ApplyMachineState(state);
    if (SimCdLetters().empty())
        return applied ? 1 : 0;
    // A disc the visitor gave replaces the one the kept state left in the
    // drive; the same disc again keeps playing where it was.
    char drive = SimCdLetters()[0];
    CdDisc own = run.config.cdDiscs.empty() ? CdDisc{} : run.config.cdDiscs[0];
    if (SimCdDrive(drive).disc == own)
        return applied ? 1 : 0;
    SimCdInsertDisc(drive, own);
    return run.discChosen || !applied ? (applied ? 1 : 0) : 2;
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
    run.yieldCheckAt = 0;
    WebKeysClear();
    PageRun page;
    int code;
    {
        LiveRun live([&page](bool blocking, unsigned polls) { page.OnKeyWait(blocking, polls); },
                     [&page](uint64_t ahead) { page.OnRealTimeWait(ahead); });
        WebAudioStart();
        try {
            code = SimRun(WebProgramEntry);
        } catch (const StopRun&) {
            code = -1;
        }
        WebAudioStop();
    }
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
