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
template <void (*Screen)()> void GraphicScreenKey(KeyPress&) {
    ShowGraphicScreen(Screen);
}
void ScreenSaverKey(KeyPress&) {
    saverState.screenSaverEnabled = !saverState.screenSaverEnabled;
}

// Most commands take no key; some take the row's argument.
template <void (*Operation)()> void OperationKey(KeyPress&) {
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
    {'M', 'M', RegisterKey<OutputSettingRegister, RegisterChange::ToggleStereo>},
    {'O', 'O', RegisterKey<OutputSettingRegister, RegisterChange::ToggleFilter>},
    {'+', '+', BecomeUp},
    {'-', '-', BecomeDown},
    {'/', '/', OperationKey<DropLevelColumns>},
    {KeyCtrlA, KeyCtrlA, OperationKey<SetPointA>},
    {KeyCtrlB, KeyCtrlB, OperationKey<SetPointB>},
    {KeyBackspace, KeyBackspace, AbRepeatKey<false>},
    {KeyCtrlBackspace, KeyCtrlBackspace, AbRepeatKey<true>},
    {KeyCtrlR, KeyCtrlR, OperationKey<ResumeAudio>},
    {KeyCtrlL, KeyCtrlL, OperationKey<CloseDoorWithWait>},
    {KeyCtrlO, KeyCtrlO, OperationKey<OpenDoorWithWait>},
    {'P', 'P', PlayTrackKey<1>},
    {KeyCtrlP, KeyCtrlP, PlayTrackKey<1>},
    {'Q', 'Q', OperationKey<ToggleCdInfoWindow>},
    {KeyCtrlQ, KeyCtrlQ, OperationKey<ToggleCdInfoWindow>},
    {KeyCtrlS, KeyCtrlS, OperationKey<StopAudio>},
    {',', ',', OperationKey<PreviousTrack>},
    {'.', '.', OperationKey<NextTrack>},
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
    {'_', '_', OperationKey<SeekRandomMinute>},
    {'<', '<', SeekTimeKey<SeekTimeShorter>},
    {'>', '>', SeekTimeKey<SeekTimeLonger>},
    {'\\', '\\', SeekTimeKey<SeekTimeThree>},
    {'|', '|', SeekTimeKey<SeekTimeTen>},
};

const KeyRow ExtendedCommands[] = {
    {ScanF1, ScanF1, OperationKey<ShowHelpPages>},
    {ScanF2, ScanF2, RegisterKey<InputSettingRegister, RegisterChange::AdcFirstMic>},
    {ScanF3, ScanF3, RegisterKey<InputSettingRegister, RegisterChange::AdcCd>},
    {ScanF4, ScanF4, RegisterKey<InputSettingRegister, RegisterChange::AdcLineIn>},
    {ScanF5, ScanF5, RegisterKey<Sb16InputRegister, RegisterChange::Increment>},
    {ScanShiftF5, ScanShiftF5, RegisterKey<Sb16InputRegister, RegisterChange::Decrement>},
    {ScanF6, ScanF6, RegisterKey<Sb16OutputRegister, RegisterChange::Increment>},
    {ScanShiftF6, ScanShiftF6, RegisterKey<Sb16OutputRegister, RegisterChange::Decrement>},
    {ScanF7, ScanF7, GraphicScreenKey<OscilloscopeScreen>},
    {ScanShiftF7, ScanShiftF7, GraphicScreenKey<DbMeterScreen>},
    {ScanF8, ScanF8, OperationKey<DimScreen>},
    {ScanShiftF8, ScanShiftF8, OperationKey<DimScreenMore>},
    {ScanF9, ScanF9, OperationKey<ToggleCrazyMode>},
    {ScanF10, ScanF10, ScreenSaverKey},
    {ScanShiftF10, ScanShiftF10, OperationKey<MonitorOff>},
    {ScanUp, ScanUp, CurrentVolumeKey<LevelChange::Up, LevelChange::Up>},
    {ScanDown, ScanDown, CurrentVolumeKey<LevelChange::Down, LevelChange::Down>},
    {ScanPgUp, ScanPgUp, CurrentVolumeKey<LevelChange::Keep, LevelChange::Up>},
    {ScanPgDn, ScanPgDn, CurrentVolumeKey<LevelChange::Keep, LevelChange::Down>},
    {ScanHome, ScanHome, CurrentVolumeKey<LevelChange::Up, LevelChange::Keep>},
    {ScanEnd, ScanEnd, CurrentVolumeKey<LevelChange::Down, LevelChange::Keep>},
    {ScanLeft, ScanLeft, BalanceKey<BalanceSide::Left>},
    {ScanRight, ScanRight, BalanceKey<BalanceSide::Right>},
    {ScanInsert, ScanInsert, CurrentVolumeKey<LevelChange::Max, LevelChange::Max>},
    {ScanDelete, ScanDelete, CurrentVolumeKey<LevelChange::Min, LevelChange::Min>},
    {ScanAltF, ScanAltF, RegisterKey<InputSettingRegister, RegisterChange::Increment>},
    {ScanAlt0, ScanAlt0, RegisterValueKey<InputSettingRegister, 0x00>},
    {ScanAltR, ScanAltR, MixerResetKey},
    {ScanAlt1, ScanAlt9, BasePortKey},
    {ScanCtrlLeft, ScanCtrlLeft, OperationKey<Review>},
    {ScanCtrlRight, ScanCtrlRight, OperationKey<Cue>},
    {ScanAltP, ScanAltP, PlayTrackKey<2>},
    {ScanCtrlPgDn, ScanCtrlPgDn, OperationKey<SelectPreviousCdDrive>},
    {ScanCtrlPgUp, ScanCtrlPgUp, OperationKey<SelectNextCdDrive>},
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
