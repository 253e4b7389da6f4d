/*
 * Follows a mixer reset or a port change with a full redraw of the layout.
 */
#include "mixer/ui/mixer_keys.h"

#include "console/key_codes.h"
#include "mixer/ui/screen_layout.h"

void MixerResetKey(KeyPress&) {
    ResetMixer();
    ReadMixerVolumes(0);
    CloseScreenLayout();
    DrawScreenLayout();
}

void BasePortKey(KeyPress& key) {
    // Alt+2 gives 200h + 10h * 2 = 220h.
    mixerChip.basePort = static_cast<uint16_t>(0x200 + 0x10 * (key.scan - ScanAlt1 + 1));
    CloseScreenLayout();
    DrawScreenLayout();
    DetectCard();
}
