// The page's keyboard: keys named as the key scripts name them ("F7",
// "Shift+Tab", "a") typed into the BIOS buffer, and the keys' make codes
// held at port 60h from the browser's press to its release.
#include "host/sim/interrupts.h"
#include "host/sim/keyboard.h"
#include "host/terminal/bios_keys.h"

#include <emscripten.h>
#include <string>

extern "C" {

// Types the named key; answers its BIOS code, 0 for a name the BIOS cannot
// deliver (the page then types nothing).
EMSCRIPTEN_KEEPALIVE int WebTypeKey(const char* name) {
    uint16_t code = 0;
    if (!ParseBiosKeyName(name, code))
        return 0;
    SimTypeKey(code);
    return code == 0 ? 0 : code;
}

EMSCRIPTEN_KEEPALIVE void WebPressScan(int scan) {
    SimPressKey(static_cast<uint8_t>(scan));
}

EMSCRIPTEN_KEEPALIVE void WebReleaseScan(int scan) {
    SimReleaseKey(static_cast<uint8_t>(scan));
}

// The BIOS shift flags (40:17h): Shift, Ctrl and Alt as the page holds them.
EMSCRIPTEN_KEEPALIVE void WebShiftState(int state) {
    SimSetShiftState(static_cast<uint8_t>(state));
}

EMSCRIPTEN_KEEPALIVE void WebCtrlBreak() {
    SimCtrlBreak();
    SimTypeKey(0x0000);
}

} // extern "C"
