// The keys that edit the mixer's switch registers, reset the mixer or move
// to another base port.
#pragma once

#include "mixer/ui/key_dispatch.h"

void ToggleStereoKey(KeyPress& key);       // M: register 0Eh bit 1
void ToggleOutputFilterKey(KeyPress& key); // O: register 0Eh bit 5
void AdcFirstMicKey(KeyPress& key);        // F2: register 0Ch bits 1-2 = 00
void AdcCdKey(KeyPress& key);              // F3: 01
void AdcLineInKey(KeyPress& key);          // F4: 11
void Sb16InputUpKey(KeyPress& key);        // F5: register 3Dh + 1
void Sb16InputDownKey(KeyPress& key);      // Shift+F5: 3Dh - 1
void Sb16OutputUpKey(KeyPress& key);       // F6: register 3Ch + 1
void Sb16OutputDownKey(KeyPress& key);     // Shift+F6: 3Ch - 1
void InputSettingUpKey(KeyPress& key);     // Alt+F: register 0Ch + 1
void InputSettingClearKey(KeyPress& key);  // Alt+0: register 0Ch = 00h
// Alt+R: the mixer reset, then the whole screen again from the chip.
void MixerResetKey(KeyPress& key);
// Alt+1..Alt+9: base port 210h..290h, the screen again, and detection.
void BasePortKey(KeyPress& key);
