#include "mixer/ui/key_dispatch.h"

#include "mixer/graphics/db_meter.h"
#include "mixer/graphics/oscilloscope.h"
#include "mixer/ui/help_pages.h"
#include "mixer/ui/level_columns.h"
#include "mixer/ui/mixer_keys.h"
#include "mixer/ui/saver_state.h"
#include "mixer/ui/screen_saver.h"
#include "mixer/ui/volume_keys.h"

namespace {

enum : uint8_t {
    KeyTab = 0x09,
    KeyEnter = 0x0D,
    KeySpace = 0x20,
    ScanF1 = 0x3B,
    ScanF2 = 0x3C,
    ScanF3 = 0x3D,
    ScanF4 = 0x3E,
    ScanF5 = 0x3F,
    ScanF6 = 0x40,
    ScanF7 = 0x41,
    ScanHome = 0x47,
    ScanUp = 0x48,
    ScanPgUp = 0x49,
    ScanLeft = 0x4B,
    ScanRight = 0x4D,
    ScanEnd = 0x4F,
    ScanDown = 0x50,
    ScanPgDn = 0x51,
    ScanInsert = 0x52,
    ScanDelete = 0x53,
    ScanShiftF5 = 0x58,
    ScanShiftF6 = 0x59,
    ScanShiftF7 = 0x5A,
    ScanF8 = 0x42,
    ScanF9 = 0x43,
    ScanF10 = 0x44,
    ScanShiftF8 = 0x5B,
    ScanShiftF10 = 0x5D,
    ScanAltR = 0x13,
    ScanAltF = 0x21,
    ScanAlt1 = 0x78,
    ScanAlt9 = 0x80,
    ScanAlt0 = 0x81,
};

void BecomeUp(KeyPress& key) {
    key = KeyPress{0, ScanUp};
}
void BecomeDown(KeyPress& key) {
    key = KeyPress{0, ScanDown};
}
void LevelColumnTest(KeyPress&) {
    DropLevelColumns();
}
void HelpPages(KeyPress&) {
    ShowHelpPages();
}
void OscilloscopeKey(KeyPress&) {
    OscilloscopeScreen();
}
void DbMeterKey(KeyPress&) {
    DbMeterScreen();
}
void DimKey(KeyPress&) {
    DimScreen();
}
void DimMoreKey(KeyPress&) {
    DimScreenMore();
}
void CrazyModeKey(KeyPress&) {
    ToggleCrazyMode();
}
void ScreenSaverKey(KeyPress&) {
    screenSaverEnabled = !screenSaverEnabled;
}
void MonitorOffKey(KeyPress&) {
    MonitorOff();
}

const KeyRow CharacterCommands[] = {
    {'1', '6', SelectDeviceKey},
    {KeyEnter, KeyEnter, NextDeviceKey},
    {KeyTab, KeyTab, NextDeviceKey},
    {KeySpace, KeySpace, PreviousDeviceKey},
    {'A', 'A', DeviceVolumeKey},
    {'S', 'S', DeviceVolumeKey},
    {'D', 'D', DeviceVolumeKey},
    {'F', 'F', DeviceVolumeKey},
    {'G', 'G', DeviceVolumeKey},
    {'H', 'H', DeviceVolumeKey},
    {'Z', 'Z', DeviceVolumeKey},
    {'X', 'X', DeviceVolumeKey},
    {'C', 'C', DeviceVolumeKey},
    {'V', 'V', DeviceVolumeKey},
    {'B', 'B', DeviceVolumeKey},
    {'N', 'N', DeviceVolumeKey},
    {'M', 'M', ToggleStereoKey},
    {'O', 'O', ToggleOutputFilterKey},
    {'+', '+', BecomeUp},
    {'-', '-', BecomeDown},
    {'/', '/', LevelColumnTest},
};

const KeyRow ExtendedCommands[] = {
    {ScanF1, ScanF1, HelpPages},
    {ScanF2, ScanF2, AdcFirstMicKey},
    {ScanF3, ScanF3, AdcCdKey},
    {ScanF4, ScanF4, AdcLineInKey},
    {ScanF5, ScanF5, Sb16InputUpKey},
    {ScanShiftF5, ScanShiftF5, Sb16InputDownKey},
    {ScanF6, ScanF6, Sb16OutputUpKey},
    {ScanShiftF6, ScanShiftF6, Sb16OutputDownKey},
    {ScanF7, ScanF7, OscilloscopeKey},
    {ScanShiftF7, ScanShiftF7, DbMeterKey},
    {ScanF8, ScanF8, DimKey},
    {ScanShiftF8, ScanShiftF8, DimMoreKey},
    {ScanF9, ScanF9, CrazyModeKey},
    {ScanF10, ScanF10, ScreenSaverKey},
    {ScanShiftF10, ScanShiftF10, MonitorOffKey},
    {ScanUp, ScanUp, CurrentVolumeKey},
    {ScanDown, ScanDown, CurrentVolumeKey},
    {ScanPgUp, ScanPgUp, CurrentVolumeKey},
    {ScanPgDn, ScanPgDn, CurrentVolumeKey},
    {ScanHome, ScanHome, CurrentVolumeKey},
    {ScanEnd, ScanEnd, CurrentVolumeKey},
    {ScanLeft, ScanLeft, CurrentVolumeKey},
    {ScanRight, ScanRight, CurrentVolumeKey},
    {ScanInsert, ScanInsert, CurrentVolumeKey},
    {ScanDelete, ScanDelete, CurrentVolumeKey},
    {ScanAltF, ScanAltF, InputSettingUpKey},
    {ScanAlt0, ScanAlt0, InputSettingClearKey},
    {ScanAltR, ScanAltR, MixerResetKey},
    {ScanAlt1, ScanAlt9, BasePortKey},
};

template <unsigned N> void RunFromTable(const KeyRow (&table)[N], uint8_t code, KeyPress& key) {
    for (const KeyRow& row : table) {
        if (code >= row.first && code <= row.last) {
            row.run(key);
            return;
        }
    }
}

} // namespace

void RunCharacterCommand(KeyPress& key) {
    RunFromTable(CharacterCommands, key.character, key);
}

void RunExtendedCommand(KeyPress& key) {
    RunFromTable(ExtendedCommands, key.scan, key);
}
