// The keys that edit the mixer's switch registers, reset the mixer or move
// to another base port, and the card detection with its warning.
#pragma once

#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/key_dispatch.h"

#include <stdint.h>

// M, O, F2..F6, Shift+F5, Shift+F6, Alt+F: the row's change to one switch
// register.
template <uint8_t Register, RegisterChange Change> void RegisterKey(KeyPress&) {
    ModifyMixerRegister(Register, Change);
}
// Alt+0: the row's value into the register.
template <uint8_t Register, uint8_t Value> void RegisterValueKey(KeyPress&) {
    WriteMixerRegister(Register, Value);
}
// Alt+R: the mixer reset, then the whole screen again from the chip.
void MixerResetKey(KeyPress& key);
// Asks whether a card answers at the base port; when none does, a warning
// stands until a key is waiting. That key is not read: it dismisses the
// warning and then acts as a command.
void DetectCard();
// Alt+1..Alt+9: base port 210h..290h, the screen again, and detection.
void BasePortKey(KeyPress& key);
