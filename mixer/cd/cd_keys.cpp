/*
 * Maps keys to CD commands through two tables, one for character codes and one for the scan codes
 * of extended keys. Run searches a table from the top, calls the command of the first match and
 * answers whether there was one, which lets the caller tell CD keys from others.
 */
#include "mixer/cd/cd_keys.h"

#include "console/console.h"
#include "mixer/cd/ab_repeat.h"
#include "mixer/cd/cd_info_window.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/mscdex.h"
#include "mixer/cd/player_state.h"
#include "mixer/cd/seek_time.h"

namespace {

const uint8_t LiveRowsAttribute = 0x0A;

// One key and its command. Lambdas without captures convert to plain function pointers, so
// commands that need an argument fit beside the named functions. Codes below 0x20 in the character
// table are Ctrl with a letter: 0x13 is Ctrl+S.
struct CdKey {
    uint8_t code;
    void (*command)();
};

// Shifted digits are those of the US layout: Shift+1..7 jump to minute
// 10..70, Shift+0, 9, 8 go forward 1, 2, 5 minutes.
const CdKey CharacterKeys[] = {
    {'P', [] { PlayFromTrack(1); }},
    {0x10, [] { PlayFromTrack(1); }},
    {0x13, StopAudio},
    {0x12, ResumeAudio},
    {0x0C, CloseDoorWithWait},
    {0x0F, OpenDoorWithWait},
    {'Q', ToggleCdInfoWindow},
    {0x11, ToggleCdInfoWindow},
    {',', PreviousTrack},
    {'.', NextTrack},
    {0x01, SetPointA},
    {0x02, SetPointB},
    {0x08, [] { ToggleAbRepeat(false); }},
    {0x7F, [] { ToggleAbRepeat(true); }},
    {'!', [] { SeekToMinute(10); }},
    {'@', [] { SeekToMinute(20); }},
    {'#', [] { SeekToMinute(30); }},
    {'$', [] { SeekToMinute(40); }},
    {'%', [] { SeekToMinute(50); }},
    {'^', [] { SeekToMinute(60); }},
    {'&', [] { SeekToMinute(70); }},
    {')', [] { SeekForward(1); }},
    {'(', [] { SeekForward(2); }},
    {'*', [] { SeekForward(5); }},
    {'_', SeekRandomMinute},
};

// Kept apart from the characters because the numbers overlap: 0x73 is Ctrl+Left here but the
// letter 's' as a character.
const CdKey ExtendedKeys[] = {
    {0x19, [] { PlayFromTrack(2); }}, // Alt+P
    {0x73, Review},                   // Ctrl+Left
    {0x74, Cue},                      // Ctrl+Right
    {0x76, SelectPreviousCdDrive},    // Ctrl+PgDn
    {0x84, SelectNextCdDrive},        // Ctrl+PgUp
};

// The table's length comes from its type, so a new row needs no count changed. With two rows of
// the same code only the first would run.
template <size_t N> bool Run(const CdKey (&keys)[N], uint8_t code) {
    for (const CdKey& key : keys)
        if (key.code == code) {
            key.command();
            return true;
        }
    return false;
}

} // namespace

bool CdCharacterCommand(char character) {
    // ChangeSeekTime sees the character first; when it answers true, the table is not searched.
    return ChangeSeekTime(character) || Run(CharacterKeys, static_cast<uint8_t>(character));
}

bool CdExtendedCommand(uint8_t scan) {
    return Run(ExtendedKeys, scan);
}

void CdIdleSteps() {
    SetTextAttribute(LiveRowsAttribute);
    if (cdInfoWindowShown)
        UpdateCdInfoLines();
    if (abRepeatWindowShown)
        EnforceAbRepeat();
}
