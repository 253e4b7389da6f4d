#include "mixer/app/interactive.h"

#include "console/console.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/screen_save.h"
#include "mixer/textwin/screen_utils.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/ui/main_loop.h"
#include "mixer/ui/mixer_keys.h"
#include "mixer/ui/screen_layout.h"
#include "mixer/ui/screen_saver.h"

namespace {

const uint8_t CdAudioDevice = 3;

// The text screen as it was before the environment opened.
ScreenSave screenSave;

// The LEDs as the BIOS keeps the lock keys.
uint8_t LockKeyLeds() {
    // Bits 4 to 6 are Scroll, Num and Caps Lock, in the same order as the LED bits, so Caps Lock
    // (0x40) becomes 4.
    return static_cast<uint8_t>((ReadShiftState() >> 4) & 7);
}

} // namespace

void RunInteractiveEnvironment() {
    ScreenSaveInit(screenSave);
    SetCurrentDevice(CdAudioDevice);
    DrawScreenLayout();
    DetectCard();
    RunInteractiveLoop();
    CloseScreenLayout();
    if (CrazyMode())
        SetKeyboardLeds(LockKeyLeds());
    SetBorderColor(0);
    SetTextAttribute(PlainText);
    ScreenSaveRestore(screenSave);
    ScreenSaveDone(screenSave);
    ShowNormalCursor();
}
