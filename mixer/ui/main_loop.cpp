/*
 * Each turn redraws, runs idle passes (at least one) until a key waits, undoes the dimming, reads
 * the key and runs its command. Character commands go first because they may turn the key into an
 * extended one by setting its character to 0. The current device is kept here for the faders and
 * the device keys.
 */
#include "mixer/ui/main_loop.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "console/text_util.h"
#include "mixer/ui/faders.h"
#include "mixer/ui/idle_clock.h"
#include "mixer/ui/idle_pass.h"
#include "mixer/ui/key_dispatch.h"
#include "mixer/ui/screen_saver.h"
#include "mixer/ui/status_panel.h"
#include "mixer/ui/switch_lines.h"
#include "palette/palette.h"

namespace {

const uint8_t CdAudioDevice = 3;

struct MainLoopState {
    uint8_t currentDevice; // MixerDevice 1..6
};

MainLoopState mainLoop;

void Redraw() {
    DrawStatusPanel();
    DrawFaders();
    SetIdleReference();
    DrawSwitchLines();
}

void IdleUntilKey() {
    do
        RunIdlePass();
    while (!KeyPressed());
}

// Every key, with or without a command, undoes any dimming and starts the
// idle count again.
void WakeUp() {
    SetIdleReference();
    RestorePalette();
    SetIdleStage(0);
}

KeyPress ReadKeyPress() {
    KeyPress key = {static_cast<uint8_t>(UpperCase(ReadKey())), 0};
    // An extended key arrives as two reads, 0 and then the scan code; a second half left unread
    // would be taken for the next command.
    if (key.character == 0)
        key.scan = static_cast<uint8_t>(ReadKey());
    return key;
}

} // namespace

void MainLoopInit() {
    mainLoop = {};
    mainLoop.currentDevice = CdAudioDevice;
}

uint8_t CurrentDevice() {
    return mainLoop.currentDevice;
}

void SetCurrentDevice(uint8_t device) {
    mainLoop.currentDevice = device;
}

void RunInteractiveLoop() {
    KeyPress key;
    do {
        Redraw();
        IdleUntilKey();
        WakeUp();
        key = ReadKeyPress();
        DrawDeviceRow(CurrentDevice(), DeviceRowStyle::Normal);
        RunCharacterCommand(key);
        if (key.character == 0)
            RunExtendedCommand(key);
        // Time spent inside the command does not count as idle time.
        SetIdleReference();
    } while (key.character != KeyEsc);
}
