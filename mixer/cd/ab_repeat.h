// A-B repeat and repeat-all: two points on the disc and a window that shows
// them; once per idle pass the player is sent back to A when B is reached.
#pragma once

#include "mixer/cd/cd_player.h" // its window

void SetPointA();
void SetPointB();
void ToggleAbRepeat(bool repeatAll);
void OpenAbRepeatWindow(bool repeatAll);
void DrawAbTimes();
void EnforceAbRepeat();
