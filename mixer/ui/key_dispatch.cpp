/*
 * Finds the operation bound to a key and runs it. Character keys and extended keys each have a
 * table of single keys and a table of ranges, and RunFromTables searches the first, then the
 * second; a key found in neither does nothing. The handlers share one signature, so small
 * templates wrap operations that take no argument or a fixed one. The key travels by reference,
 * which lets a handler hand a different key back to the caller.
 */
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
#include "mixer/ui/screen_layout.h"
#include "mixer/ui/screen_saver.h"
#include "mixer/ui/volume_keys.h"

namespace {

// Changes no volume itself. It turns the press into the extended Up key with character 0, so the
// volume moves once the caller passes the changed key to RunExtendedCommand.
void BecomeUp(KeyPress& key) {
    key = KeyPress{0, ScanUp};
}
void BecomeDown(KeyPress& key) {
    key = KeyPress{0, ScanDown};
}
// With the screen as a template argument, each instance is a plain function whose address can
// stand in a table row.
template <void (*Screen)()> void GraphicScreenKey(KeyPress&) {
    ShowGraphicScreen(Screen);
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
    {KeyEnter, NextDeviceKey},
    {KeyTab, NextDeviceKey},
    {KeySpace, PreviousDeviceKey},
    {'M', RegisterKey<OutputSettingRegister, RegisterChange::ToggleStereo>},
    {'O', RegisterKey<OutputSettingRegister, RegisterChange::ToggleFilter>},
    {'+', BecomeUp},
    {'-', BecomeDown},
    {'/', OperationKey<DropLevelColumns>},
    {KeyCtrlA, OperationKey<SetPointA>},
    {KeyCtrlB, OperationKey<SetPointB>},
    {KeyBackspace, AbRepeatKey<false>},
    {KeyCtrlBackspace, AbRepeatKey<true>},
    {KeyCtrlR, OperationKey<ResumeAudio>},
    {KeyCtrlL, OperationKey<CloseDoorWithWait>},
    {KeyCtrlO, OperationKey<OpenDoorWithWait>},
    {'P', PlayTrackKey<1>},
    {KeyCtrlP, PlayTrackKey<1>},
    {'Q', OperationKey<ToggleCdInfoWindow>},
    {KeyCtrlQ, OperationKey<ToggleCdInfoWindow>},
    {KeyCtrlS, OperationKey<StopAudio>},
    {',', OperationKey<PreviousTrack>},
    {'.', OperationKey<NextTrack>},
    {'!', SeekToMinuteKey<10>},
    {'@', SeekToMinuteKey<20>},
    {'#', SeekToMinuteKey<30>},
    {'$', SeekToMinuteKey<40>},
    {'%', SeekToMinuteKey<50>},
    {'^', SeekToMinuteKey<60>},
    {'&', SeekToMinuteKey<70>},
    {'*', SeekForwardKey<5>},
    {'(', SeekForwardKey<2>},
    {')', SeekForwardKey<1>},
    {'_', OperationKey<SeekRandomMinute>},
    {'<', SeekTimeKey<SeekTimeShorter>},
    {'>', SeekTimeKey<SeekTimeLonger>},
    {'\\', SeekTimeKey<SeekTimeThree>},
    {'|', SeekTimeKey<SeekTimeTen>},
};

// Matched by scan code, so a shifted function key needs a row of its own. Up and Down ask for the
// same change on both sides, while the Home, End, PgUp and PgDn rows pass Keep for one of them.
const KeyRow ExtendedCommands[] = {
    {ScanF1, OperationKey<ShowHelpPages>},
    {ScanF2, RegisterKey<InputSettingRegister, RegisterChange::AdcFirstMic>},
    {ScanF3, RegisterKey<InputSettingRegister, RegisterChange::AdcCd>},
    {ScanF4, RegisterKey<InputSettingRegister, RegisterChange::AdcLineIn>},
    {ScanF5, RegisterKey<Sb16InputRegister, RegisterChange::Increment>},
    {ScanShiftF5, RegisterKey<Sb16InputRegister, RegisterChange::Decrement>},
    {ScanF6, RegisterKey<Sb16OutputRegister, RegisterChange::Increment>},
    {ScanShiftF6, RegisterKey<Sb16OutputRegister, RegisterChange::Decrement>},
    {ScanF7, GraphicScreenKey<OscilloscopeScreen>},
    {ScanShiftF7, GraphicScreenKey<DbMeterScreen>},
    {ScanF8, OperationKey<DimScreen>},
    {ScanShiftF8, OperationKey<DimScreenMore>},
    {ScanF9, OperationKey<ToggleCrazyMode>},
    {ScanF10, OperationKey<ToggleScreenSaver>},
    {ScanShiftF10, OperationKey<MonitorOff>},
    {ScanUp, CurrentVolumeKey<LevelChange::Up, LevelChange::Up>},
    {ScanDown, CurrentVolumeKey<LevelChange::Down, LevelChange::Down>},
    {ScanPgUp, CurrentVolumeKey<LevelChange::Keep, LevelChange::Up>},
    {ScanPgDn, CurrentVolumeKey<LevelChange::Keep, LevelChange::Down>},
    {ScanHome, CurrentVolumeKey<LevelChange::Up, LevelChange::Keep>},
    {ScanEnd, CurrentVolumeKey<LevelChange::Down, LevelChange::Keep>},
    {ScanLeft, BalanceKey<BalanceSide::Left>},
    {ScanRight, BalanceKey<BalanceSide::Right>},
    {ScanInsert, CurrentVolumeKey<LevelChange::Max, LevelChange::Max>},
    {ScanDelete, CurrentVolumeKey<LevelChange::Min, LevelChange::Min>},
    {ScanAltF, RegisterKey<InputSettingRegister, RegisterChange::Increment>},
    {ScanAlt0, RegisterValueKey<InputSettingRegister, 0x00>},
    {ScanAltR, MixerResetKey},
    {ScanCtrlLeft, OperationKey<Review>},
    {ScanCtrlRight, OperationKey<Cue>},
    {ScanAltP, PlayTrackKey<2>},
    {ScanCtrlPgDn, OperationKey<SelectPreviousCdDrive>},
    {ScanCtrlPgUp, OperationKey<SelectNextCdDrive>},
};

// Both ends belong to the range. The handler receives the key itself and must work out from it
// which digit was pressed. The last digit matches MixerDeviceCount, so a change in the number of
// devices has to be made here too.
const KeyRange CharacterRanges[] = {{'1', '6', SelectDeviceKey}};
// A range works because the scan codes of Alt+1 to Alt+9 follow one another without a gap. Alt+0
// has a row of its own in ExtendedCommands.
const KeyRange ExtendedRanges[] = {{ScanAlt1, ScanAlt9, BasePortKey}};

// A key is in the rows or in a range, never both, so their order does not matter.
template <unsigned N, unsigned M>
void RunFromTables(const KeyRow (&rows)[N], const KeyRange (&ranges)[M], uint8_t code,
                   KeyPress& key) {
    for (const KeyRow& row : rows) {
        // The comparison is exact: 'M' finds its row and 'm' does not, so letters must arrive in
        // upper case.
        if (code == row.key) {
            // The handler may rewrite key, as BecomeUp does. The search uses code, a separate
            // copy, and ends here, so the rewritten key is not looked up again in this call.
            row.run(key);
            return;
        }
    }
    for (const KeyRange& range : ranges) {
        if (code >= range.first && code <= range.last) {
            range.run(key);
            return;
        }
    }
}

} // namespace

void ShowGraphicScreen(void (*screen)()) {
    // The layout is closed before the graphic screen starts and drawn again after it returns, so
    // screen must not return until the user is done with it.
    CloseScreenLayout();
    screen();
    DrawScreenLayout();
}

void RunCharacterCommand(KeyPress& key) {
    // Device volume letters are tried first, and a true answer ends the command. A table row for a
    // character claimed here would therefore not run.
    if (DeviceVolumeKey(key.character))
        return;
    RunFromTables(CharacterCommands, CharacterRanges, key.character, key);
}

void RunExtendedCommand(KeyPress& key) {
    // The character is not looked at, so the caller must already have decided that this is an
    // extended key.
    RunFromTables(ExtendedCommands, ExtendedRanges, key.scan, key);
}
