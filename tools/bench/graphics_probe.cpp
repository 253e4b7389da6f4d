// Speed of the graphic screens on the host's simulated PC: sweep steps a
// second of the oscilloscope, frames a second of the dB meter (host time,
// and virtual frames per virtual second, which the retrace paces), and the
// cost of one terminal frame of each picture.
//
//   graphics_probe [SECONDS]
#include "console/console.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/video.h"
#include "host/terminal/screen_renderer.h"
#include "mixer/graphics/db_meter.h"
#include "mixer/graphics/oscilloscope.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

uint32_t adcStep = 0;

// A 440 Hz-like wave with a slow swell, so trace, envelope and palette flow.
uint8_t Wave() {
    ++adcStep;
    double level = 0.5 + 0.5 * std::sin(adcStep / 40000.0);
    return static_cast<uint8_t>(127 + 120 * level * std::sin(adcStep / 7.0));
}

struct Run {
    double hostSeconds;
    unsigned polls;
    uint64_t virtualMicroseconds;
    double renderMilliseconds;
};

// Runs screen until seconds of host time have passed, then presses Esc.
Run Measure(void (*screen)(), double seconds) {
    SimPowerOn(MachineConfig{});
    ConsoleInit();
    DspInit();
    ProbeCard();
    SimSetAdcSource(Wave);
    unsigned polls = 0;
    Clock::time_point start = Clock::now();
    uint64_t virtualStart = SimNow();
    Run run{};
    bool done = false;
    SimSetKeyWaitHook([&](bool, unsigned) {
        ++polls;
        if (done || std::chrono::duration<double>(Clock::now() - start).count() < seconds)
            return;
        done = true;
        run.hostSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        run.polls = polls;
        run.virtualMicroseconds = SimNow() - virtualStart;
        // A full frame in symbols as the front end draws it on a resize.
        setenv("TAVLIN_GRAPHICS", "symbols", 1);
        std::unique_ptr<ScreenRenderer> renderer = RendererForVideoMode(SimVideoMode());
        Clock::time_point renderStart = Clock::now();
        const int renders = 20;
        size_t bytes = 0;
        for (int i = 0; i < renders; ++i)
            bytes +=
                renderer->Update(TerminalGeometry{100, 30}, ColourMode::TrueColour, true).size();
        run.renderMilliseconds =
            std::chrono::duration<double, std::milli>(Clock::now() - renderStart).count() / renders;
        std::printf("  terminal frame (100x30 symbols): %.2f ms, %zu bytes\n",
                    run.renderMilliseconds, bytes / renders);
        SimTypeKey(0x011B);
    });
    screen();
    SimSetKeyWaitHook(nullptr);
    return run;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    std::printf("oscilloscope:\n");
    Run sweep = Measure(OscilloscopeScreen, seconds);
    double steps = sweep.polls * 255.0;
    std::printf("  sweep steps per second (host): %.0f\n", steps / sweep.hostSeconds);
    std::printf("  sweeps per second (host): %.0f\n", sweep.polls / sweep.hostSeconds);
    std::printf("  virtual microseconds per step: %.2f\n",
                static_cast<double>(sweep.virtualMicroseconds) / steps);
    std::printf("dB meter:\n");
    Run meter = Measure(DbMeterScreen, seconds);
    std::printf("  frames per second (host, unpaced): %.0f\n",
                meter.virtualMicroseconds > 0 ? meter.polls / meter.hostSeconds : 0.0);
    std::printf("  frames per virtual second (retrace): %.2f\n",
                meter.polls / (static_cast<double>(meter.virtualMicroseconds) / 1e6));
    std::printf("  host milliseconds per frame: %.3f\n", 1000 * meter.hostSeconds / meter.polls);
    return 0;
}
