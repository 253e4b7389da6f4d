/*
 * Writes the help as two or three pages in the shared dialog window, each left by a key press. The
 * page writers use just the current console window and its cursor, so ShowHelpPages first narrows
 * that window to the inside of the frame and restores it at the end. The first page is made of two
 * parts: WriteUsageText prints a column of switches and moves the cursor back up, and ListVolumes
 * then fills in the levels to its left.
 */
#include "mixer/ui/help_pages.h"

#include "console/console.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/screen_utils.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/text_window.h"
#include "mixer/textwin/write_at.h"
#include "mixer/ui/help_texts.h"

namespace {

// One write of a usage line: a colour and a text (0 colour: keep it).
struct Piece {
    uint8_t colour;
    const char* text;
};

struct UsageLine {
    Piece first;
    Piece second;
};

const UsageLine UsageLines[] = {
    {{0, " Sets SB Pro/16/32/64 Compatible Sound Card volume."}, {0, ""}},
    {{0, ""}, {0, ""}},
    {{White, "USAGE:"},
     {LightGreen, " Tavlin [/v:x] [/l:x] [/w:x] [/m:x] [/c:x] [/s:x] [/d] [/i] [/?]"}},
    {{LightGreen, "              [#cn] [#p] [#s] [#r] [#o] [#l] [#q]"}, {0, ""}},
    {{0, ""}, {0, ""}},
    {{White, "   no option or /i"}, {LightCyan, "   Start the interactive mixer environment"}},
    {{White, "         x"}, {LightCyan, "           is value 0..15"}},
    {{White, "        /d"}, {LightCyan, "           Does not use DSP"}},
    {{White, "     #p #s #r"}, {LightCyan, "        Play, Stop, Resume CD-Audio"}},
    {{White, "     #o #l #q"}, {LightCyan, "        Open, Close CD-Drive; No CD-Info"}},
    {{0, ""}, {0, ""}},
};

// In the order of MixerDevice 1..6, because ListVolumes prints the devices on the same rows.
const char* const SwitchNames[] = {"/v", "/l", "/c", "/s", "/w", "/m"};

void WritePiece(const Piece& piece) {
    if (piece.colour != 0)
        SetForeground(piece.colour);
    ConsoleWrite(piece.text);
}

// Keys still buffered are dropped too, so they can't skip the next page.
void WaitAndDiscardKeys() {
    ReadKey();
    while (KeyPressed())
        ReadKey();
}

const uint8_t HelpPagesTallScreen = 46;

} // namespace

void WriteUsageText() {
    for (const UsageLine& line : UsageLines) {
        WritePiece(line.first);
        WritePiece(line.second);
        ConsoleWriteLine();
    }
    SetForeground(White);
    WriteRightAligned("Switch:", 33);
    for (const char* name : SwitchNames) {
        ConsoleWriteLine();
        WriteRightAligned(name, 30);
    }
    SetForeground(LightGrey);
    ConsoleWriteLine();
    SetForeground(LightCyan);
    // With "Switch:" on row r, the cursor is now on r + 7 and goes back to r - 1. ShowHelpPages
    // then ends that line, so the listing's heading falls on row r and the six devices on r + 1 to
    // r + 6, beside their switches.
    GotoXY(1, static_cast<uint8_t>(WhereY() - 8));
}

void WriteHotKeysPage() {
    SetForeground(Yellow);
    ConsoleWrite(" Hot Keys Help for Interactive Environment:");
    ConsoleWriteLine();
    ConsoleWriteLine();
    SetForeground(LightCyan);
    for (uint8_t i = 0; i < HotKeysLineCount; ++i) {
        // The break comes before each line but the first, so the cursor stays on the last line.
        if (i > 0)
            ConsoleWriteLine();
        ConsoleWrite(HotKeysLines[i]);
    }
}

void WriteCdKeysPage() {
    SetForeground(Yellow);
    ConsoleWrite(" ^ = Ctrl +                 CD-Audio Player Features");
    ConsoleWriteLine();
    SetForeground(LightCyan);
    for (uint8_t i = 0; i < CdKeysLineCount; ++i) {
        ConsoleWrite(CdKeysLines[i]);
        ConsoleWriteLine();
    }
}

void ShowHelpPages() {
    TextWindowInit(dialogWindow, 2, 3, 78, 22, White, Blue, "Help:");
    SetConsoleWindow(6, 5, 77, 23);
    SetForeground(Yellow);
    ConsoleWrite(TAVLIN_BANNER);
    ConsoleWriteLine();
    WriteUsageText();
    ConsoleWriteLine();
    ListVolumes();
    WaitAndDiscardKeys();
    // A recorded height of 25 shows the hot keys page; 46 rows or more skip it.
    if (ScreenRowsRecorded() < HelpPagesTallScreen) {
        ClearWindow();
        WriteHotKeysPage();
        WaitAndDiscardKeys();
    }
    ClearWindow();
    WriteCdKeysPage();
    WaitAndDiscardKeys();
    RestoreScreenWindow();
    TextWindowDone(dialogWindow);
}
