#include "mixer/ui/mixer_keys.h"

#include "console/key_codes.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/screen_layout.h"

void ToggleStereoKey(KeyPress&) {
    ModifyMixerRegister(OutputSettingRegister, RegisterChange::ToggleStereo);
}

void ToggleOutputFilterKey(KeyPress&) {
    ModifyMixerRegister(OutputSettingRegister, RegisterChange::ToggleFilter);
}

void AdcFirstMicKey(KeyPress&) {
    ModifyMixerRegister(InputSettingRegister, RegisterChange::AdcFirstMic);
}

void AdcCdKey(KeyPress&) {
    ModifyMixerRegister(InputSettingRegister, RegisterChange::AdcCd);
}

void AdcLineInKey(KeyPress&) {
    ModifyMixerRegister(InputSettingRegister, RegisterChange::AdcLineIn);
}

void Sb16InputUpKey(KeyPress&) {
    ModifyMixerRegister(Sb16InputRegister, RegisterChange::Increment);
}

void Sb16InputDownKey(KeyPress&) {
    ModifyMixerRegister(Sb16InputRegister, RegisterChange::Decrement);
}

void Sb16OutputUpKey(KeyPress&) {
    ModifyMixerRegister(Sb16OutputRegister, RegisterChange::Increment);
}

void Sb16OutputDownKey(KeyPress&) {
    ModifyMixerRegister(Sb16OutputRegister, RegisterChange::Decrement);
}

void InputSettingUpKey(KeyPress&) {
    ModifyMixerRegister(InputSettingRegister, RegisterChange::Increment);
}

void InputSettingClearKey(KeyPress&) {
    WriteMixerRegister(InputSettingRegister, 0x00);
}

void MixerResetKey(KeyPress&) {
    ResetMixer();
    ReadMixerVolumes(0);
    CloseScreenLayout();
    DrawScreenLayout();
}

void BasePortKey(KeyPress& key) {
    basePort = static_cast<uint16_t>(0x200 + 0x10 * (key.scan - ScanAlt1 + 1));
    CloseScreenLayout();
    DrawScreenLayout();
    DetectCard();
}
