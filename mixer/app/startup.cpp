/*
 * Takes the program from module start-up to EndProgram. The drive search runs before the command
 * line because CD switches are accepted only once mscdex.cdromFound is set, and they act on the
 * drive selected here. The closing volume list appears whether or not the interactive screen was
 * opened.
 */
#include "console/console.h"
#include "console/params.h"
#include "console/platform.h"
#include "console/random.h"
#include "mixer/app/command_line.h"
#include "mixer/app/interactive.h"
#include "mixer/app/tavlin.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/mscdex.h"
#include "mixer/graphics/oscilloscope.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/textwin/break_guard.h"
#include "mixer/textwin/screen_utils.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/text_window.h"
#include "mixer/ui/help_texts.h"
#include "mixer/ui/idle_clock.h"
#include "mixer/ui/level_monitor.h"
#include "mixer/ui/main_loop.h"
#include "mixer/ui/screen_layout.h"
#include "mixer/ui/screen_saver.h"
#include "mixer/ui/spinners.h"
#include "palette/palette_full.h"

void InitTavlinModules() {
    ConsoleInit();
    ParamsInit();
    MixerInit();
    DspInit();
    MscdexInit();
    CdPlayerInit();
    CommandLineInit();
    PaletteInit();
    SaverStateInit();
    IdleClockInit();
    SpinnersInit();
    LevelMonitorInit();
    MainLoopInit();
    ScreenLayoutInit();
    DialogWindowInit();
    OscilloscopeInit();
}

namespace {

void ListDrives() {
    ConsoleWrite("found ");
    ListCdDrives();
    // Slot 0 stays the drive for the CD switches until #C selects another.
    SelectCdDrive(0);
    ReadAudioDiskInfo();
    for (uint8_t i = 0; i < CdDriveSlots; ++i) {
        if (mscdex.CdDriveTable[i] == 0)
            continue;
        ConsoleWriteChar(static_cast<char>(mscdex.CdDriveTable[i] + 65));
        ConsoleWrite(": ");
    }
}

void LookForCdDrives() {
    SetForeground(LightMagenta);
    ConsoleWrite(" \xFE Looking for CD-ROM Drives: ");
    // Sets only the flag; no window is drawn at this point.
    cdPlayer.cdInfoWindowShown = CheckMscdex();
    if (mscdex.cdromFound)
        ListDrives();
    else
        ConsoleWrite("MSCDEX Not Found.");
    ConsoleWriteLine();
}

void StartUp() {
    // Must come first: CdPlayerInit clears the whole player state, so running it after
    // LookForCdDrives would lose the cdInfoWindowShown set there.
    InitTavlinModules();
    SaveScreenWindow();
    Randomize();
    SetTextAttribute(BannerText);
    ConsoleWrite(TAVLIN_BANNER);
    ConsoleWriteLine();
    ProgramBreakGuardInit();
    ReadPaletteSnapshot(PaletteSnapshot);
    SavePalette();
    LookForCdDrives();
}

} // namespace

void TavlinMain() {
    StartUp();
    // Switches are carried out inside this call, before any interactive screen opens.
    if (ParseCommandLine())
        RunInteractiveEnvironment();
    SetTextAttribute(BannerText);
    ConsoleWriteLine();
    ListVolumes();
    SetTextAttribute(PlainText);
    EndProgram(0);
}
