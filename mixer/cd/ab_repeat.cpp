/*
 * Keeps the two repeat points and sends the player back to A once the disk time reaches B. A is
 * held in HSG seconds, ready for PlayFromDiskTime, while B is held in disk seconds, ready to
 * compare with DiskSeconds. Setting a point while the window is open closes and reopens it to show
 * the new times.
 */
#include "mixer/cd/ab_repeat.h"

#include "console/console.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/mscdex.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/write_at.h"

namespace {

const uint16_t HsgOffsetSeconds = 2; // disk time runs 2 s ahead of HSG time

void WriteMinutesSeconds(uint16_t seconds) {
    ConsoleWriteNumber(seconds / 60, 2);
    ConsoleWrite(":");
    ConsoleWriteNumber(seconds % 60, 2);
}

// Leaves abRepeatWindowShown alone, since the window is open again on return.
void ReopenIfShown() {
    if (!cdPlayer.abRepeatWindowShown)
        return;
    TextWindowDone(cdPlayer.abRepeatWindow);
    OpenAbRepeatWindow(false);
}

} // namespace

void SetPointA() {
    ReadQChannel();
    // Before 0:02 there is no audio to come back to: A is then the first
    // audio sector, not a wrapped-around time near the 18-hour mark.
    uint16_t seconds = DiskSeconds();
    cdPlayer.abPointA =
        seconds > HsgOffsetSeconds ? static_cast<uint16_t>(seconds - HsgOffsetSeconds) : 0;
    ReopenIfShown();
}

void SetPointB() {
    ReadQChannel();
    cdPlayer.abPointB = DiskSeconds();
    ReopenIfShown();
}

void ToggleAbRepeat(bool repeatAll) {
    if (cdPlayer.abRepeatWindowShown)
        TextWindowDone(cdPlayer.abRepeatWindow);
    else
        OpenAbRepeatWindow(repeatAll);
    cdPlayer.abRepeatWindowShown = !cdPlayer.abRepeatWindowShown;
}

void OpenAbRepeatWindow(bool repeatAll) {
    bool drawn =
        TextWindowInit(cdPlayer.abRepeatWindow, 10, 7, 30, 4, White, LightGrey, "A-B Repeat ON");
    if (drawn)
        WriteRightAligned("A: - B:", 16);
    if (repeatAll)
        cdPlayer.abPointA = 0;
    // A B of 0 means not set, so the end of the disc is used: 270000 sectors / 75 give 3600 s,
    // shown as 60:00.
    if (cdPlayer.abPointB == 0 || repeatAll)
        cdPlayer.abPointB = static_cast<uint16_t>(ReadVolumeSize() / 75);
    DrawAbTimes();
}

void DrawAbTimes() {
    if (!TextWindowOpen(cdPlayer.abRepeatWindow))
        return;
    GotoXY(17, 9);
    ConsoleWrite(" ");
    // Back to disk time for display: a point set at 3:10 is stored as 188 and shown as 3:10 again.
    WriteMinutesSeconds(static_cast<uint16_t>(cdPlayer.abPointA + HsgOffsetSeconds));
    ConsoleWrite(" - ");
    WriteMinutesSeconds(cdPlayer.abPointB);
    ConsoleWrite(" ");
}

void EnforceAbRepeat() {
    // With the info window shown, UpdateCdInfoLines has already taken a fresh reading in this idle
    // pass.
    if (!cdPlayer.cdInfoWindowShown)
        ReadQChannel();
    if (DiskSeconds() < cdPlayer.abPointB)
        return;
    DrawAbTimes();
    StopAudio();
    PlayFromDiskTime(cdPlayer.abPointA / 60, cdPlayer.abPointA % 60);
}
