/*
 * The two key handlers change the chip or the port first and then close and redraw the layout, so
 * that the screen shows the new state.
 */
#include "mixer/ui/mixer_keys.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/text_window.h"
#include "mixer/ui/screen_layout.h"

namespace {

void ShowNoCardWarning() {
    if (!TextWindowInit(dialogWindow, 7, 15, 68, 3, White, Red, "Warning:"))
        return;
    ConsoleWrite("  SB Pro/16/32/64 compatible SoundCard not found at port ");
    ConsoleWriteNumber(BasePort(), 0);
    ConsoleWrite("...");
}

} // namespace

void DetectCard() {
    if (ProbeCard())
        return;
    ShowNoCardWarning();
    while (!KeyPressed()) {
    }
    TextWindowDone(dialogWindow);
}

void MixerResetKey(KeyPress&) {
    ResetMixer();
    ReadMixerVolumes(0);
    CloseScreenLayout();
    DrawScreenLayout();
}

void BasePortKey(KeyPress& key) {
    // Alt+1 gives 200h + 10h = 210h, Alt+9 gives 290h. The port must be set before the redraw and
    // the detection, which use it.
    SetBasePort(static_cast<uint16_t>(0x200 + 0x10 * (key.scan - ScanAlt1 + 1)));
    CloseScreenLayout();
    DrawScreenLayout();
    DetectCard();
}
