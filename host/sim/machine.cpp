// Power-on of the whole simulated PC, and running a program on it.
#include "host/sim/machine.h"

#include "host/sim/adc_input.h"
#include "host/sim/analog_mixer.h"
#include "host/sim/bus.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/device_profile.h"
#include "host/sim/heap.h"
#include "host/sim/interrupts.h"
#include "host/sim/keyboard.h"
#include "host/sim/sound_card.h"
#include "host/sim/speaker.h"
#include "host/sim/video.h"

namespace {

std::string commandTail;

} // namespace

void SimPowerOn(const MachineConfig& config) {
    SimProfileReset(config.profile);
    SimBusReset();
    SimClockReset(config);
    SimVideoReset(config);
    SimKeyboardReset(config);
    SimSpeakerReset();
    SimHeapReset(config);
    SimInterruptsReset(config);
    SimCdReset(config); // after the interrupts: it installs its request handler
    SimSoundCardReset(config);
    SimInputReset(config);
    SimAudioReset(config);
    SimSetCommandTail(config.commandTail);
}

void SimSetCommandTail(const std::string& tail) {
    commandTail = tail.substr(0, 126); // what a DOS command tail holds
}

const std::string& SimCommandTail() {
    return commandTail;
}

int SimRun(void (*entry)()) {
    try {
        entry();
    } catch (const SimProgramExit& exit) {
        return exit.code;
    }
    return 0; // returning from the entry is a DOS exit with code 0
}
