/*
 * Drawing dims what the screen shows, opens the framed windows from one table of places, fills in
 * their texts and finally opens the CD windows whose flags are on. Closing walks a list of its
 * own. Both go by the same flags and row count, so these must not change between a draw and its
 * close; otherwise a window is left open, or one is closed that was not opened. The status panel
 * and the level monitor later write inside these frames at fixed positions.
 */
#include "mixer/ui/screen_layout.h"

#include "console/console.h"
#include "console/platform.h"
#include "mixer/cd/ab_repeat.h"
#include "mixer/cd/cd_info_window.h"
#include "mixer/cd/cd_player.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/break_guard.h"
#include "mixer/textwin/screen_utils.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/write_at.h"
#include "mixer/ui/faders.h"
#include "mixer/ui/help_pages.h"
#include "mixer/ui/help_texts.h"

namespace {

TextWindow layoutWindows[LayoutWindowCount];

struct WindowPlace {
    uint8_t left;
    uint8_t top;
    uint8_t width;
    uint8_t height;
    uint8_t frame;
    uint8_t background;
    const char* title;
};

// Indexed by LayoutWindowId, so the rows must stay in the order of the enum.
const WindowPlace WindowPlaces[LayoutWindowCount] = {
    {6, 6, 35, 6, LightGrey, Black, "Info Window:"},
    {41, 6, 35, 6, LightGrey, Black, "SBPro Ix $0C Information:"},
    {25, 13, 32, 8, White, Brown, "Volume Mixer:"},
    {15, 12, 8, 10, Yellow, Black, "L:"},
    {59, 12, 8, 10, Magenta, Black, "R:"},
    {1, 6, 4, 16, Yellow, Black, "L"},
    {77, 6, 4, 16, Magenta, Black, "R"},
    {1, 1, 80, 5, White, Blue, "About:"},
    {6, 12, 8, 10, White, Black, "ML"},
    {68, 12, 8, 10, White, Black, "MR"},
    {1, 22, 80, 4, White, Blue, "Volume Level: (ADC Source)"},
    {7, 27, 70, 18, Black, LightGrey, "Control Keys:"},
};

// Closed in the reverse order of opening, after the CD windows.
const LayoutWindowId CloseOrder[] = {
    MasterRightWindow, MasterLeftWindow,   VolumeLevelWindow,  AboutWindow,
    LevelRightWindow,  LevelLeftWindow,    CurrentRightWindow, CurrentLeftWindow,
    VolumeMixerWindow, RegisterInfoWindow, InfoWindow,
};

const uint16_t DimmedCells = 4000; // 80 x 50, whatever the screen's rows
const uint8_t ControlKeysAbove = 46;

// Pieces written one after the other at the cursor.
struct Piece {
    uint8_t attribute;
    const char* text;
};

const Piece HelpHint[] = {{AboutText, "Press"},
                          {AboutKeyText, " F1 "},
                          {AboutText, "or Type "},
                          {AboutKeyText, "Tavlin /?"},
                          {AboutText, " for More Help"}};

bool OpenWindow(LayoutWindowId id) {
    const WindowPlace& p = WindowPlaces[id];
    return TextWindowInit(layoutWindows[id], p.left, p.top, p.width, p.height, p.frame,
                          p.background, p.title);
}

void OpenWindows(LayoutWindowId first, LayoutWindowId last) {
    for (uint8_t id = first; id <= last; ++id)
        OpenWindow(static_cast<LayoutWindowId>(id));
}

// The control-keys window ends at row 44 (27 + 18 - 1); it is opened on screens of 47 rows or
// more.
bool TallScreen() {
    return ScreenRowsRecorded() > ControlKeysAbove;
}

// The characters stay; only their colour goes dark.
void DimScreen() {
    // A text cell is a character byte followed by its attribute byte, so the odd offsets 1 to 7999
    // are written.
    for (uint16_t cell = 0; cell < DimmedCells; ++cell)
        TextPoke(static_cast<uint16_t>(cell * 2 + 1), DimmedText);
}

void WriteAboutTexts() {
    SetTextAttribute(AboutText);
    WriteAt(14, 1, " " TAVLIN_BANNER " ");
    GotoXY(21, 3);
    for (const Piece& piece : HelpHint) {
        SetTextAttribute(piece.attribute);
        ConsoleWrite(piece.text);
    }
}

void WriteVolumeTable() {
    // The volumes are read afresh before the rows are written. Device 1 goes to row 14, the first
    // row inside the frame whose top is row 13.
    ReadMixerVolumes(0);
    SetTextAttribute(VolumeTableText);
    for (uint8_t device = 1; device <= MixerDeviceCount; ++device) {
        GotoXY(26, static_cast<uint8_t>(13 + device));
        WriteDeviceRowFields(device, 3);
        ConsoleWriteLine();
    }
}

// The hot-key page scrolls its title and blank line out of the 16-row
// area, leaving exactly the key lines.
void WriteControlKeys() {
    if (!OpenWindow(ControlKeysWindow))
        return;
    // Rows 28 to 43 are the 16 rows between the frame lines at 27 and 44. The whole screen must be
    // in force again before the meter labels are written at rows 23 and 24.
    SetConsoleWindow(8, 28, 74, 43);
    WriteHotKeysPage();
    RestoreScreenWindow();
}

void WriteMeterLabels() {
    SetTextAttribute(MeterLabelText);
    WriteAt(7, 23, "L:");
    ConsoleWriteLine();
    WriteAt(7, 24, "R:");
    ConsoleWriteLine();
}

[[noreturn]] void MemoryAllocationError() {
    ClearWindow();
    ConsoleWrite("Memory Allocation Error! Program terminated... Please restart.");
    ConsoleWriteLine();
    // The layout hid the cursor; the prompt that follows needs it.
    ShowNormalCursor();
    EndProgram(1);
}

} // namespace

void ScreenLayoutInit() {
    for (TextWindow& window : layoutWindows)
        window = TextWindow{};
}

void DrawScreenLayout() {
    SetBorderColor(0);
    HideCursor();
    // Runs before any window is opened, so that the old screen goes dark and the new windows do
    // not.
    DimScreen();
    OpenWindows(InfoWindow, VolumeMixerWindow);
    SetTextAttribute(VolumeTableHeading);
    // Row 13 is the mixer window's top frame line, so this heading must follow the opening of that
    // window.
    WriteAt(47, 13, " L:\xCD R:");
    OpenWindows(CurrentLeftWindow, AboutWindow);
    WriteAboutTexts();
    OpenWindows(MasterLeftWindow, MasterRightWindow);
    if (!OpenWindow(VolumeLevelWindow))
        MemoryAllocationError();
    WriteVolumeTable();
    if (TallScreen())
        WriteControlKeys();
    WriteMeterLabels();
    // The CD windows come last so that they lie over the info and register windows already drawn
    // in their place.
    if (cdPlayer.cdInfoWindowShown)
        OpenCdInfoWindow();
    if (cdPlayer.abRepeatWindowShown)
        OpenAbRepeatWindow(false); // repeat-all off, the A and B points kept
}

void CloseScreenLayout() {
    if (cdPlayer.cdInfoWindowShown)
        TextWindowDone(cdPlayer.cdInfoWindow);
    if (TallScreen())
        TextWindowDone(layoutWindows[ControlKeysWindow]);
    if (cdPlayer.abRepeatWindowShown)
        TextWindowDone(cdPlayer.abRepeatWindow);
    for (LayoutWindowId id : CloseOrder)
        TextWindowDone(layoutWindows[id]);
}

bool LayoutWindowOpen(LayoutWindowId id) {
    return TextWindowOpen(layoutWindows[id]);
}
