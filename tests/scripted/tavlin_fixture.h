// Direct calls into Tavlin's modules on a fresh simulated PC, as start-up
// leaves them: every module initialised and the whole screen recorded.
#pragma once

#include "host/sim/machine.h"
#include "mixer/app/tavlin.h"
#include "mixer/textwin/screen_utils.h"
#include "tests/scripted/scripted_run.h"

#include <gtest/gtest.h>

class TavlinTest : public ::testing::Test {
  protected:
    void SetUp() override { Start(MachineConfig{}); }
    void Start(const MachineConfig& config) {
        SimPowerOn(config);
        InitTavlinModules();
        SaveScreenWindow();
    }
};

// A config without MSCDEX drives, so no CD window covers the status panel.
inline MachineConfig NoCdMachine(uint8_t rows = 25) {
    MachineConfig config;
    config.mscdexPresent = false;
    config.textRows = rows;
    return config;
}
