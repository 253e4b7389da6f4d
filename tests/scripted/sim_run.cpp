/*
 * Runs a program entry on a freshly powered machine, turning SimNoInput into a result with exit
 * code -1, and reads the screen as uncoloured text.
 */
#include "tests/scripted/sim_run.h"

#include "host/sim/machine.h"
#include "host/terminal/screen_text.h"

RunResult RunProgram(void (*entry)(), MachineConfig config, const std::string& tail) {
    config.commandTail = tail;
    SimPowerOn(config);
    try {
        return RunResult{SimRun(entry), false};
    } catch (const SimNoInput&) {
        return RunResult{-1, true};
    }
}

std::string ScreenText(int first, int last) {
    return DumpTextRows(first, last, ColourMode::None);
}
