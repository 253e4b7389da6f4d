// Speed of the demo on the simulated PC: the time to draw all scenes, the
// spiral's frames per second with the pacing lifted, and what the bank
// switch before every pixel costs.
#include "console/platform.h"
#include "demo/big_font.h"
#include "demo/demo_sequence.h"
#include "demo/spiral.h"
#include "demo/svga.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "palette/palette_demo.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock cannot jump when the system time is set, so a difference of two readings is
// never negative.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times one drawing of the scenes on two clocks, the host's and the simulated PC's. Mode set and
// font set-up come before the readings, so neither counts.
void Scenes() {
    SimPowerOn(MachineConfig{});
    SetSvgaMode();
    BigFontInit();
    uint32_t calls = SimVesaBankCalls();
    uint64_t virtualStart = SimNow();
    Clock::time_point start = Clock::now();
    DrawDemoScenes();
    double host = SecondsSince(start);
    // SimNow counts microseconds: a difference of 2,500,000 gives 2.5 s.
    double virtualSeconds = static_cast<double>(SimNow() - virtualStart) / 1e6;
    // Unsigned subtraction keeps the count right even if the counter wraps once.
    uint32_t banks = SimVesaBankCalls() - calls;
    std::printf("scenes: %.1f ms on the host, %.2f s of simulated PC time\n", host * 1e3,
                virtualSeconds);
    std::printf("scenes: %u bank switches (one per pixel read or written), %.2f s of the "
                "simulated time at 20 us each\n",
                banks, banks * 20e-6);
}

// The spiral's pass without the retrace wait, as with the grave-accent key.
void SpiralFrames() {
    SimPowerOn(MachineConfig{});
    SetSvgaMode();
    SpiralInit();
    // At the paced 70 frames/s this many would take about 33 s.
    const int frames = 2320;
    uint64_t virtualStart = SimNow();
    Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        DrawSpiralStep();
        RotatePalette();
    }
    double host = SecondsSince(start);
    double virtualSeconds = static_cast<double>(SimNow() - virtualStart) / 1e6;
    std::printf("spiral: %.0f frames/s on the host unpaced, %.0f frames/s of simulated time "
                "(paced: 70)\n",
                frames / host, frames / virtualSeconds);
}

// Compares the full pixel routine with a bare memory write, over equally many writes.
void BankSwitchCost() {
    SimPowerOn(MachineConfig{});
    SetSvgaMode();
    // 640 x 480, so each pixel is drawn once: i = 641 gives column 1, row 1.
    const int pixels = 307200;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < pixels; ++i)
        SvgaPutPixel(static_cast<int16_t>(i % 640), static_cast<int16_t>(i / 640), 1);
    double perPixel = SecondsSince(start) / pixels;
    start = Clock::now();
    // The offset wraps after 65,535, so i = 65,536 writes offset 0 again and no bank has to be
    // chosen.
    for (int i = 0; i < pixels; ++i)
        VideoPoke(static_cast<uint16_t>(i & 0xFFFF), 1);
    double pokeOnly = SecondsSince(start) / pixels;
    std::printf("pixel: %.1f ns on the host with its bank switch, %.1f ns for the bare write\n",
                perPixel * 1e9, pokeOnly * 1e9);
}

} // namespace

int main() {
    // Each benchmark powers on the machine and sets the mode itself, so none needs another to run
    // first.
    Scenes();
    SpiralFrames();
    BankSwitchCost();
    return 0;
}
