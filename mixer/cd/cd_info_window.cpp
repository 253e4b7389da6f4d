/*
 * Shows the disc in a small window, in two stages. OpenCdInfoWindow draws the frame with drive
 * letter, length and track count once, and UpdateCdInfoLines then rewrites just the two position
 * rows. Both query the drive before they give up on a window that is not open, because other code
 * uses the values left in mscdex.
 */
#include "mixer/cd/cd_info_window.h"

#include "console/console.h"
#include "mixer/cd/mscdex.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/write_at.h"

namespace {

const int32_t SectorsPerMinute = 4500;
const int32_t SectorsPerSecond = 75;

void WriteLength(int32_t volume) {
    int32_t minutes = volume / SectorsPerMinute;
    ConsoleWriteNumber(minutes, 3);
    ConsoleWrite(":");
    // The total seconds less the full minutes: 226500 sectors are 50 minutes and 3020 - 3000 = 20
    // seconds.
    ConsoleWriteNumber(volume / SectorsPerSecond - minutes * 60, 2);
    ConsoleWrite(" ");
}

void WriteTime(uint8_t minutes, uint8_t seconds, uint8_t frames) {
    ConsoleWriteNumber(minutes, 2);
    ConsoleWrite(":");
    WriteSecondsAndFrames(seconds, frames);
    ConsoleWrite(" ");
    ConsoleWriteLine();
}

} // namespace

// Frames run from 0 to 74. Frame 30 gives 243 / 6 = 40 hundredths and frame 74 gives 595 / 6 = 99,
// so rounding never carries into the seconds.
void WriteSecondsAndFrames(uint8_t seconds, uint8_t frames) {
    // frames * 4 / 3 hundredths, rounded; 75ths never fall on a half.
    uint16_t hundredths = static_cast<uint16_t>(seconds * 100 + (frames * 8 + 3) / 6);
    ConsoleWriteNumber(hundredths / 100, 2);
    ConsoleWrite(".");
    ConsoleWriteChar(static_cast<char>('0' + hundredths / 10 % 10));
    ConsoleWriteChar(static_cast<char>('0' + hundredths % 10));
}

void OpenCdInfoWindow() {
    bool drawn =
        TextWindowInit(cdPlayer.cdInfoWindow, 43, 7, 30, 4, White, LightGrey, "CD Audio Info:");
    if (drawn)
        WriteAt(45, 10, " Ctrl+Q Offs ");
    ReadAudioDiskInfo();
    int32_t volume = ReadVolumeSize();
    // A window that could not open is not drawn at all (no memory).
    if (!drawn)
        return;
    SetForeground(Black);
    GotoXY(64, 10);
    // A volume of zero or less is taken as no disc.
    if (volume > 0) {
        WriteLength(volume);
        GotoXY(67, 7);
        ConsoleWriteNumber(mscdex.lastTrack, 3);
        ConsoleWrite(" ");
    } else {
        ConsoleWrite(" NoCD ");
    }
    GotoXY(45, 8);
    ConsoleWriteChar(static_cast<char>(mscdex.CdDriveTable[mscdex.currentCdDrive] + 65));
    ConsoleWrite(":");
}

void UpdateCdInfoLines() {
    // Must stay ahead of the window check: EnforceAbRepeat skips its own reading while this window
    // counts as shown, even if it could not open.
    ReadQChannel();
    if (!TextWindowOpen(cdPlayer.cdInfoWindow))
        return;
    const CdPosition& p = mscdex.cdPosition;
    GotoXY(47, 8);
    ConsoleWrite(" Track:  ");
    ConsoleWriteNumber(BcdToNumber(p.trackBcd), 2);
    // Index 1 is the body of a track; the star marks other indexes, such as the pause at index 0.
    ConsoleWrite(p.index == 1 ? "  " : " *");
    WriteTime(p.trackMinute, p.trackSecond, p.trackFrame);
    GotoXY(47, 9);
    ConsoleWrite(" Disk Time:  ");
    WriteTime(p.diskMinute, p.diskSecond, p.diskFrame);
}
