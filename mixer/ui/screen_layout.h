// The framed windows of the interactive screen, laid over a dimmed copy of
// what the screen showed before.
#pragma once

#include "mixer/textwin/text_window.h"

#include <stdint.h>

enum LayoutWindowId : uint8_t {
    InfoWindow,
    RegisterInfoWindow,
    VolumeMixerWindow,
    CurrentLeftWindow,
    CurrentRightWindow,
    LevelLeftWindow,
    LevelRightWindow,
    AboutWindow,
    MasterLeftWindow,
    MasterRightWindow,
    VolumeLevelWindow,
    ControlKeysWindow,
    LayoutWindowCount,
};

void ScreenLayoutInit(); // every window closed
// Ends the program with exit code 1 when the volume-level window cannot be
// opened for lack of memory.
void DrawScreenLayout();
void CloseScreenLayout();
bool LayoutWindowOpen(LayoutWindowId id);
