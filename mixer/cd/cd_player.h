// The CD player's operations: each is taken from a fresh MSCDEX reading or
// the last one, never from a model of its own of what the drive does.
#pragma once

#include "mixer/textwin/text_window.h"

#include <stdint.h>

// The player's settings and its two windows, kept for the whole run.
struct CdPlayerState {
    uint8_t seekTime;  // seconds
    uint16_t abPointA; // HSG seconds (disk seconds - 2)
    uint16_t abPointB; // disk seconds
    bool abRepeatWindowShown;
    bool cdInfoWindowShown;
    TextWindow cdInfoWindow;
    TextWindow abRepeatWindow;
};

extern CdPlayerState cdPlayer;

// A window left open by an earlier run of the same machine is not open in
// this one; the seek time is 5 seconds.
void CdPlayerInit();

void PlayFromTrack(uint8_t track);
void ShowCdInfoWindow();    // opens it, or redraws it when open
void RefreshCdInfoWindow(); // redraws it only when open
void ToggleCdInfoWindow();
void CloseDoorWithWait();
void OpenDoorWithWait();
void PreviousTrack();
void NextTrack();
void SeekToMinute(uint16_t minute);
void SeekForward(uint16_t minutes);
void SeekRandomMinute();
void Review();
void Cue();
void SelectPreviousCdDrive();
void SelectNextCdDrive();

// The current track of the last Q-channel reading, and its disk seconds.
uint8_t CurrentTrack();
uint16_t DiskSeconds();

// The player's part of each idle pass, in the light green the live rows
// use: the info rows while the info window is shown, then the A-B repeat
// check while it is in force.
void CdIdleSteps();
