#include "mixer/ui/idle_pass.h"

#include "console/console.h"
#include "mixer/cd/cd_player.h"
#include "mixer/ui/level_monitor.h"
#include "mixer/ui/screen_saver.h"
#include "mixer/ui/spinners.h"

namespace {

// A step runs when its setting is on, or always when it has none.
struct IdleStep {
    bool (*when)();
    void (*run)();
};

void WaitOneMillisecond() {
    Delay(1);
}

// The order is the screen's: each step draws over what the one before
// left, in the attribute it left. The monitor's two parts stay apart so
// that the CD position display can stand between them.
const IdleStep IdleSteps[] = {
    {ScreenSaverEnabled, ScreenSaverStep},  {nullptr, DrawSpinners},
    {nullptr, LevelMonitorUpToRightColumn}, {nullptr, CdIdleSteps},
    {nullptr, LevelMonitorLowerMeter},      {CrazyMode, CrazyModeStep},
    {nullptr, WaitOneMillisecond},
};

} // namespace

void RunIdlePass() {
    for (const IdleStep& step : IdleSteps)
        if (step.when == nullptr || step.when())
            step.run();
}
