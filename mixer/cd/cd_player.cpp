/*
 * Carries out the player's commands as MSCDEX requests and keeps the info window in step with
 * them. Review, Cue and SeekForward take a fresh Q-channel reading, while PreviousTrack and
 * NextTrack use the last one. Jumps by time stop the audio and restart it at a position in HSG
 * seconds, 2 less than disk seconds. cdInfoWindowShown must match whether the window is open,
 * since it decides between closing and opening.
 */
#include "mixer/cd/cd_player.h"

#include "console/console.h"
#include "console/random.h"
#include "console/text_util.h"
#include "mixer/cd/ab_repeat.h"
#include "mixer/cd/cd_info_window.h"
#include "mixer/cd/mscdex.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/text_window.h"
#include "mixer/textwin/write_at.h"

CdPlayerState cdPlayer;

namespace {

const uint8_t LiveRowsAttribute = TextAttribute(LightGreen, Black);

const int32_t SectorsPerMinute = 4500;
const int32_t SectorsPerSecond = 75;
const uint8_t LastDriveSlot = CdDriveSlots - 1;

// The door boxes: "Please Wait..." while the tray moves.
void OpenDoorBox(uint8_t foreground, const char* title) {
    if (TextWindowInit(dialogWindow, 27, 8, 28, 3, foreground, Magenta, title))
        WriteRightAligned("Please Wait...", 19);
}

void PlayFromHsgSeconds(int32_t seconds) {
    StopAudio();
    PlayFromDiskTime(static_cast<uint16_t>(seconds / 60), static_cast<uint16_t>(seconds % 60));
}

// A held key must not queue up further jumps.
void DiscardWaitingKeys() {
    while (KeyPressed())
        ReadKey();
}

// The order matters: the disc information must come from the newly selected drive, and the window
// is redrawn from it last.
void SelectAndRefresh(uint8_t index) {
    SelectCdDrive(index);
    ReadAudioDiskInfo();
    RefreshCdInfoWindow();
}

} // namespace

void CdPlayerInit() {
    cdPlayer = {};
    cdPlayer.seekTime = 5;
}

uint8_t CurrentTrack() {
    return BcdToNumber(mscdex.cdPosition.trackBcd);
}

// Minutes and seconds only; frames are dropped. 50:20 gives 3020.
uint16_t DiskSeconds() {
    return static_cast<uint16_t>(mscdex.cdPosition.diskMinute * 60 + mscdex.cdPosition.diskSecond);
}

void ShowCdInfoWindow() {
    if (cdPlayer.cdInfoWindowShown)
        TextWindowDone(cdPlayer.cdInfoWindow);
    cdPlayer.cdInfoWindowShown = true;
    OpenCdInfoWindow();
}

void RefreshCdInfoWindow() {
    if (!cdPlayer.cdInfoWindowShown)
        return;
    TextWindowDone(cdPlayer.cdInfoWindow);
    OpenCdInfoWindow();
}

void ToggleCdInfoWindow() {
    if (cdPlayer.cdInfoWindowShown)
        TextWindowDone(cdPlayer.cdInfoWindow);
    else
        OpenCdInfoWindow();
    cdPlayer.cdInfoWindowShown = !cdPlayer.cdInfoWindowShown;
}

void PlayFromTrack(uint8_t track) {
    CloseTray();
    ReadAudioDiskInfo();
    ShowCdInfoWindow();
    PlayRedBook(ReadTrackStart(track));
}

void CloseDoorWithWait() {
    OpenDoorBox(LightCyan, "Closing Door:");
    CloseTray();
    TextWindowDone(dialogWindow);
    ReadAudioDiskInfo();
    ShowCdInfoWindow();
}

void OpenDoorWithWait() {
    // The flag is cleared along with the window, so idle passes stop updating its rows while the
    // door is open. CloseDoorWithWait shows it again.
    if (cdPlayer.cdInfoWindowShown) {
        TextWindowDone(cdPlayer.cdInfoWindow);
        cdPlayer.cdInfoWindowShown = false;
    }
    OpenDoorBox(LightGreen, "Opening Door:");
    EjectDisk();
    TextWindowDone(dialogWindow);
}

void PreviousTrack() {
    uint8_t track = CurrentTrack();
    if (track > 1)
        PlayRedBook(ReadTrackStart(static_cast<uint8_t>(track - 1)));
}

void NextTrack() {
    uint8_t track = CurrentTrack();
    // On the last track nothing is sent and play goes on, as in PreviousTrack on track 1.
    if (track < mscdex.lastTrack)
        PlayRedBook(ReadTrackStart(static_cast<uint8_t>(track + 1)));
}

void SeekToMinute(uint16_t minute) {
    // Compared whole: a disc of 50:20 lasts more than 50 minutes.
    if (ReadVolumeSize() > SectorsPerMinute * minute)
        PlayFromHsgSeconds(static_cast<int32_t>(minute) * 60);
}

void SeekForward(uint16_t minutes) {
    ReadQChannel();
    int32_t volume = ReadVolumeSize();
    int32_t minute = mscdex.cdPosition.diskMinute + minutes;
    // The spot 2 s past the target must still be on the disc: from 10:30, 5 minutes forward asks
    // for more than 932 * 75 = 69900 sectors. With no disc the volume is 0 or less, so no jump is
    // made.
    if ((minute * 60 + mscdex.cdPosition.diskSecond + 2) * SectorsPerSecond < volume)
        PlayFromHsgSeconds(minute * 60 + mscdex.cdPosition.diskSecond);
}

void SeekRandomMinute() {
    StopAudio();
    int32_t minutes = ReadVolumeSize() / SectorsPerMinute;
    // Without a disc the size can be negative, which would turn into a huge unsigned range. A disc
    // of 50:20 has 226500 sectors and gives 50.
    uint16_t range = minutes > 0 ? static_cast<uint16_t>(minutes) : 0;
    PlayFromDiskTime(Random(range), 0);
}

void Review() {
    ReadQChannel();
    // The 2 turns disk time into HSG time: at 1:40 with a seek time of 5 this is 93, which is disk
    // time 1:35. Signed arithmetic lets a jump to before the start show as negative and be
    // dropped.
    int32_t seconds = static_cast<int32_t>(DiskSeconds()) - cdPlayer.seekTime - 2;
    if (seconds >= 0)
        PlayFromHsgSeconds(seconds);
    DiscardWaitingKeys();
}

void Cue() {
    ReadQChannel();
    int32_t volume = ReadVolumeSize();
    int32_t seconds = static_cast<int32_t>(DiskSeconds()) + cdPlayer.seekTime;
    // The end is checked in disk seconds, the jump made in HSG seconds: at 1:40 with a seek time
    // of 5, 105 is checked and 103 played.
    if (seconds * SectorsPerSecond < volume && seconds - 2 >= 0)
        PlayFromHsgSeconds(seconds - 2);
    DiscardWaitingKeys();
}

void SelectPreviousCdDrive() {
    // From slot 0 the search wraps to the top: it starts one past the last slot because the loop
    // decrements before it looks. Empty slots are passed over, and slot 0 ends the search even
    // when empty.
    uint8_t index = mscdex.currentCdDrive == 0 ? CdDriveSlots : mscdex.currentCdDrive;
    do
        --index;
    while (index > 0 && mscdex.CdDriveTable[index] == 0);
    SelectAndRefresh(index);
}

void SelectNextCdDrive() {
    // Looks only at the adjacent slot; if that is empty, or the current slot is the last,
    // selection returns to 0. The bound is tested first so that the table is not read past its
    // end.
    bool next = mscdex.currentCdDrive < LastDriveSlot &&
                mscdex.CdDriveTable[mscdex.currentCdDrive + 1] != 0;
    SelectAndRefresh(next ? static_cast<uint8_t>(mscdex.currentCdDrive + 1) : 0);
}

void CdIdleSteps() {
    SetTextAttribute(LiveRowsAttribute);
    if (cdPlayer.cdInfoWindowShown)
        UpdateCdInfoLines();
    if (cdPlayer.abRepeatWindowShown)
        EnforceAbRepeat();
}
