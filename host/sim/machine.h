// The simulated PC as a whole: what it is built with, its power-on, and
// running a program on it.
#pragma once

#include "host/files/cd_image.h"
#include "host/sim/cd_disc.h"
#include "host/sim/device_profile.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct WavRecording;
struct SimLiveInput;

// What the line-in and microphone inputs carry.
enum class SimInputKind { TestSignal, Silence, Recording, Live };
// The SB Pro keeps no output or input switches; the SB16 routes each
// source through register 3Ch to the output and 3Dh to the ADC.
enum class SimCardModel { SbPro, Sb16 };

struct MachineConfig {
    bool cardPresent = true;
    uint16_t cardPort = 0x220;
    uint8_t textRows = 25;
    bool mscdexPresent = true;
    std::string cdDrives = "D"; // drive letters; empty: MSCDEX without drives
    // The disc in each drive of cdDrives, in order; missing entries: no disc.
    std::vector<CdDisc> cdDiscs = {SimDefaultAudioDisc()};
    uint16_t mscdexVersion = 0x0215;
    uint32_t heapLimit = 400 * 1024; // bytes the DOS heap can hand out
    // Time of day at power-on.
    uint8_t startHour = 12, startMinute = 0, startSecond = 0, startHundredths = 0;
    std::string commandTail; // as DOS delivers it
    SimInputKind input = SimInputKind::TestSignal;
    std::shared_ptr<const WavRecording> recording; // for SimInputKind::Recording
    std::shared_ptr<SimLiveInput> live;            // for SimInputKind::Live
    SimCardModel cardModel = SimCardModel::SbPro;
    // Discs whose audio comes from BIN files; any other disc plays a
    // generated tone per track.
    std::vector<std::shared_ptr<const CdImage>> cdImages;
    // Another PC's device answers (a referee's); by default none.
    SimDeviceProfile profile;
};

// A fresh machine: every device at its power-on state.
void SimPowerOn(const MachineConfig& config);

// ProgramExit ends a simulated run by throwing this; the runner catches it.
struct SimProgramExit {
    uint8_t code;
};
// Thrown when the program waits for input that can never come (a blocking
// key read with nothing to read and no one to type), instead of hanging.
struct SimNoInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs a program entry on the current machine; answers its exit code.
int SimRun(void (*entry)());

void SimSetCommandTail(const std::string& tail); // cut to 126 characters
const std::string& SimCommandTail();
