#include "mixer/ui/key_dispatch.h"

#include "console/key_codes.h"
#include "mixer/cd/ab_repeat.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/mscdex.h"
#include "mixer/cd/seek_time.h"
#include "mixer/graphics/db_meter.h"
#include "mixer/graphics/oscilloscope.h"
#include "mixer/ui/help_pages.h"
#include "mixer/ui/level_columns.h"
#include "mixer/ui/mixer_keys.h"
#include "mixer/ui/saver_state.h"
#include "mixer/ui/screen_layout.h"
#include "mixer/ui/screen_saver.h"
#include "mixer/ui/volume_keys.h"

namespace {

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
template <void (*Screen)()> void GraphicScreenKey(KeyPress&) {
    ShowGraphicScreen(Screen);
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

// The CD player's operations take no key; some take the row's argument.
template <void (*Operation)()> void CdKey(KeyPress&) {
    Operation();
}
template <uint8_t Track> void PlayTrackKey(KeyPress&) {
    PlayFromTrack(Track);
}
template <bool RepeatAll> void AbRepeatKey(KeyPress&) {
    ToggleAbRepeat(RepeatAll);
}
template <uint16_t Minute> void SeekToMinuteKey(KeyPress&) {
    SeekToMinute(Minute);
}
template <uint16_t Minutes> void SeekForwardKey(KeyPress&) {
    SeekForward(Minutes);
}
template <SeekTimeChange Change> void SeekTimeKey(KeyPress&) {
    ChangeSeekTime(Change);
}

// The shifted characters are those of the US layout: Shift+1..7 jump to
// minute 10..70, Shift+8, 9, 0 go 5, 2, 1 minutes forward.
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
    {KeyCtrlA, KeyCtrlA, CdKey<SetPointA>},
    {KeyCtrlB, KeyCtrlB, CdKey<SetPointB>},
    {KeyBackspace, KeyBackspace, AbRepeatKey<false>},
    {KeyCtrlBackspace, KeyCtrlBackspace, AbRepeatKey<true>},
    {KeyCtrlR, KeyCtrlR, CdKey<ResumeAudio>},
    {KeyCtrlL, KeyCtrlL, CdKey<CloseDoorWithWait>},
    {KeyCtrlO, KeyCtrlO, CdKey<OpenDoorWithWait>},
    {'P', 'P', PlayTrackKey<1>},
    {KeyCtrlP, KeyCtrlP, PlayTrackKey<1>},
    {'Q', 'Q', CdKey<ToggleCdInfoWindow>},
    {KeyCtrlQ, KeyCtrlQ, CdKey<ToggleCdInfoWindow>},
    {KeyCtrlS, KeyCtrlS, CdKey<StopAudio>},
    {',', ',', CdKey<PreviousTrack>},
    {'.', '.', CdKey<NextTrack>},
    {'!', '!', SeekToMinuteKey<10>},
    {'@', '@', SeekToMinuteKey<20>},
    {'#', '#', SeekToMinuteKey<30>},
    {'$', '$', SeekToMinuteKey<40>},
    {'%', '%', SeekToMinuteKey<50>},
    {'^', '^', SeekToMinuteKey<60>},
    {'&', '&', SeekToMinuteKey<70>},
    {'*', '*', SeekForwardKey<5>},
    {'(', '(', SeekForwardKey<2>},
    {')', ')', SeekForwardKey<1>},
    {'_', '_', CdKey<SeekRandomMinute>},
    {'<', '<', SeekTimeKey<SeekTimeShorter>},
    {'>', '>', SeekTimeKey<SeekTimeLonger>},
    {'\\', '\\', SeekTimeKey<SeekTimeThree>},
    {'|', '|', SeekTimeKey<SeekTimeTen>},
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
    {ScanF7, ScanF7, GraphicScreenKey<OscilloscopeScreen>},
    {ScanShiftF7, ScanShiftF7, GraphicScreenKey<DbMeterScreen>},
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
    {ScanCtrlLeft, ScanCtrlLeft, CdKey<Review>},
    {ScanCtrlRight, ScanCtrlRight, CdKey<Cue>},
    {ScanAltP, ScanAltP, PlayTrackKey<2>},
    {ScanCtrlPgDn, ScanCtrlPgDn, CdKey<SelectPreviousCdDrive>},
    {ScanCtrlPgUp, ScanCtrlPgUp, CdKey<SelectNextCdDrive>},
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

void ShowGraphicScreen(void (*screen)()) {
    CloseScreenLayout();
    screen();
    DrawScreenLayout();
}

void RunCharacterCommand(KeyPress& key) {
    RunFromTable(CharacterCommands, key.character, key);
}

void RunExtendedCommand(KeyPress& key) {
    RunFromTable(ExtendedCommands, key.scan, key);
}
