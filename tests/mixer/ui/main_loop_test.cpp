/*
 * Runs the whole program on a simulated machine, feeding it scripted keys and looking at the
 * simulated screen, heap, palette, LEDs and clock. Each test builds a ScriptedRun and queues keys,
 * idle spans and check functions in the order they are to happen; Run then carries them out and
 * returns the exit code. Checks inside Then see the program while it is running, and those after
 * Run see what it left behind. Esc comes last in each script because it ends the key loop.
 */
#include "console/key_codes.h"
#include "host/sim/clock.h"
#include "host/sim/heap.h"
#include "host/sim/interrupts.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "mixer/cd/cd_player.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/idle_clock.h"
#include "mixer/ui/main_loop.h"
#include "mixer/ui/screen_saver.h"
#include "tests/scripted/scripted_run.h"
#include "tests/scripted/tavlin_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace bios_key;

// The help window spans columns 2-79 and rows 3-24, so the "Press F1" text on row 3 can be read
// only when help is closed. The two corner cells belong to the bottom window, which help does not
// cover completely.
bool LayoutShown() {
    return TextAt(1, 1, "\xC9\xCD About: ") && TextAt(21, 3, "Press F1") &&
           SimCellChar(1, 22) == 0xC9 && SimCellChar(80, 25) == 0xBC;
}

void ExpectHelpWindow() {
    EXPECT_TRUE(TextAt(2, 3, "\xC9\xCD Help: "));
    EXPECT_EQ(SimCellChar(79, 24), 0xBC);
}

// The levels are part of the expected text, so this suits only scripts that have not changed
// Master Volume or Mic Mixing before pressing F1.
void ExpectUsagePage() {
    ExpectHelpWindow();
    EXPECT_TRUE(TextAt(6, 5, " Sets SB Pro/16/32/64 Compatible Sound Card volume."));
    EXPECT_TRUE(TextAt(6, 16, " Current volume setting:  Switch:"));
    EXPECT_TRUE(TextAt(6, 17, "  Master Volume    15  15   /v"));
    EXPECT_TRUE(TextAt(6, 22, "  Mic Mixing        0   0   /m"));
}

void ExpectHotKeysPage() {
    ExpectHelpWindow();
    EXPECT_TRUE(TextAt(6, 5, " Hot Keys Help for Interactive Environment:"));
    EXPECT_TRUE(TextAt(6, 7, "   Up/Down Arrow, +/-         Current Volume Up/Down"));
    EXPECT_TRUE(TextAt(6, 22, "   Alt+R                      Reset Your SoundCard"));
}

void ExpectCdKeysPage() {
    ExpectHelpWindow();
    EXPECT_TRUE(TextAt(6, 5, " ^ = Ctrl +                 CD-Audio Player Features"));
    EXPECT_TRUE(TextAt(6, 22, "   \\ |                      Set Seek Time to 3 or 10 sec"));
}

// Three pages take three closing keys. The last one is F1 itself, which must be used up by closing
// the page: if it also ran as a command, help would open again and LayoutShown would fail.
TEST(MainLoop, F1ShowsThreePagesOnAShortScreenEachClosedByOneKey) {
    ScriptedRun script(NoCdMachine());
    script.Key(F1)
        .Then(ExpectUsagePage)
        .Key(Up) // extended: its second byte goes with the page
        .Then(ExpectHotKeysPage)
        .Key(Char('1'))
        .Then(ExpectCdKeysPage)
        .Key(F1)
        .Then([] {
            EXPECT_TRUE(LayoutShown());
            EXPECT_EQ(CurrentDevice(), 3);
            // In the loop, Up raises the current device's volume. The CD register still being 0
            // shows that the Up which closed the first page did not run as a command too.
            EXPECT_EQ(SimMixerRegister(0x28), 0x00);
            // One block for the copy of the 25-row screen and one for each of the eleven layout
            // windows; a help window left open would show here.
            EXPECT_EQ(SimHeapBlocks(), 12u);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

// On 50 rows the hot keys already stand in the window below the layout, so help goes from the
// usage page straight to the CD keys and two closing keys are enough.
TEST(MainLoop, F1ShowsTwoPagesOnATallScreen) {
    ScriptedRun script(NoCdMachine(50));
    script.Key(F1)
        .Then(ExpectUsagePage)
        .Key(Space)
        .Then(ExpectCdKeysPage)
        .Key(Space)
        .Then([] {
            EXPECT_TRUE(LayoutShown());
            EXPECT_EQ(CurrentDevice(), 3);
            EXPECT_TRUE(TextAt(8, 28, "   Up/Down Arrow, +/-"));
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(MainLoop, SlashRunsTheLevelColumnTest) {
    MachineConfig config = NoCdMachine();
    config.input = SimInputKind::Silence;
    ScriptedRun script(config);
    script.Key(Char('/'))
        .Then([] {
            // The first pause has begun: everything lit, row 10 already out.
            EXPECT_TRUE(TextAt(2, 10, "\xB0\xB0"));
            EXPECT_EQ(SimCellAttr(2, 10), 0x0C);
            // The columns stand in the narrow windows at the screen's edges, which leave two cells
            // inside their frames, so each string covers a full row of a column.
            EXPECT_TRUE(TextAt(78, 11, "\xDB\xDB"));
            EXPECT_TRUE(TextAt(2, 20, "\xDB\xDB"));
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

// What the screen held outside the rows the program writes at start-up.
void FillPattern() {
    for (int row = 3; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            // Two bytes per cell and 160 per row: column 26 on row 7 is at 6 * 160 + 25 * 2 =
            // 1010. Its sum is 33, which gives the letter 'h' and attribute 33.
            uint16_t offset = static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2);
            SimSetTextByte(offset, static_cast<uint8_t>('a' + (row + column) % 26));
            SimSetTextByte(static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(row + column));
        }
}

// Compares the attribute as well as the letter, so text that came back dimmed does not count as
// restored. The largest sum is 25 + 80 = 105, which fits the attribute byte without wrapping.
bool PatternAt(int column, int row) {
    return SimCellChar(column, row) == 'a' + (row + column) % 26 &&
           SimCellAttr(column, row) == static_cast<uint8_t>(row + column);
}

TEST(MainLoop, EscRestoresTheScreenAndEndsWithTheListing) {
    ScriptedRun script(NoCdMachine());
    // The pattern has to be on the screen before the program starts, since the program can give
    // back only what it saved then.
    script.Prepare(FillPattern)
        .Then([] { EXPECT_TRUE(LayoutShown()); })
        .Keys({Char('+'), Char('m')})
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
    EXPECT_TRUE(TextAt(1, 1, "The Mova Kestrophone v1.49+..."));
    EXPECT_EQ(SimCellAttr(1, 1), 0x0B);
    EXPECT_TRUE(TextAt(1, 2, " \xFE Looking for CD-ROM Drives: MSCDEX Not Found."));
    for (int column = 1; column <= 80; ++column)
        EXPECT_TRUE(PatternAt(column, 3)) << column;
    EXPECT_TRUE(TextAt(1, 4, " Current volume setting:"));
    EXPECT_EQ(SimCellAttr(1, 4), 0x0B);
    // The single '+' took device 3 from 0 to 1 on both sides. This line is 25 characters long, so
    // the pattern at column 26 shows that the listing does not clear the rest of its row.
    EXPECT_TRUE(TextAt(1, 7, "  CD Audio Volume   1   1"));
    EXPECT_TRUE(PatternAt(26, 7));
    // The listing has its heading on row 4 and the six devices on rows 5 to 10; everything below
    // must be the saved screen.
    for (int row = 11; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_TRUE(PatternAt(column, row)) << column << "," << row;
    uint8_t column, row;
    SimCursor(column, row);
    // SimCursor counts from 0 while TextAt and SimCellChar count from 1, so this is column 1 of
    // row 11, just below the listing.
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 10);
    uint8_t start, end;
    SimCursorShape(start, end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 8);
    EXPECT_EQ(SimBorderColor(), 0);
    EXPECT_EQ(SimHeapBlocks(), 0u);
    EXPECT_EQ(SimBreakVector(), SimBiosBreakVector);
    // Crazy mode was never on in this run, so leaving must not touch the LEDs.
    EXPECT_TRUE(SimLedLog().empty());
}

TEST(MainLoop, WithoutMemoryForTheScreenCopyTheDimmedLayoutStaysAfterEsc) {
    // 28 rows want two 4000-byte blocks: the second does not fit, so the
    // copy gives both back and the windows take the memory.
    MachineConfig config = NoCdMachine(28);
    // After the first block exactly 4000 bytes are free, and a block is taken only when more than
    // that is free. The eleven windows need 4516 bytes, so they fit once the first block is given
    // back.
    config.heapLimit = 8000;
    ScriptedRun script(config);
    script.Prepare(FillPattern).Then([] { EXPECT_TRUE(LayoutShown()); }).Key(Esc);
    EXPECT_EQ(script.Run(), 0);
    // This cell lies in the gap between two windows. Its letter is still the pattern's, but the
    // attribute is the dimmed 0x08 and not the pattern's 72. Row 27 is below the pattern, so only
    // its attribute is checked.
    EXPECT_EQ(SimCellChar(58, 14), 'a' + (14 + 58) % 26);
    EXPECT_EQ(SimCellAttr(58, 14), 0x08);
    EXPECT_EQ(SimCellAttr(40, 27), 0x08);
    EXPECT_EQ(SimHeapBlocks(), 0u);
}

TEST(MainLoop, EscInCrazyModeSetsTheLedsBackToTheLockKeys) {
    ScriptedRun script(NoCdMachine());
    script
        .Prepare([] { SimSetShiftState(0x50); }) // Scroll Lock and Caps Lock
        .Then([] { ToggleCrazyMode(); })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
    // Scroll Lock is LED bit 0 and Caps Lock bit 2, so 1 + 4 = 5. The single entry also shows that
    // the LEDs are set back just once.
    EXPECT_EQ(SimLedLog(), std::vector<uint8_t>{5});
}

TEST(MainLoop, EveryKeyRestoresThePaletteAndClearsTheIdleStage) {
    // The list mixes keys with and without a command, both as characters and as extended codes:
    // the reset has to come from the loop itself and not from the commands.
    const uint16_t keys[] = {Char('y'), Extended(0x01), Char('7'),
                             Up,        Extended(0xFF), Char('\xFF')};
    for (uint16_t key : keys) {
        SCOPED_TRACE(key);
        ScriptedRun script(NoCdMachine());
        script
            .Then([] {
                SimSetDacEntry(7, 1, 2, 3);
                SetIdleStage(9);
            })
            .Key(key)
            .Then([] {
                uint8_t red, green, blue;
                SimDacEntry(7, red, green, blue);
                // 42, 42, 42 is the standard VGA light grey of entry 7 on the 0-63 scale.
                EXPECT_EQ(red, 42);
                EXPECT_EQ(green, 42);
                EXPECT_EQ(blue, 42);
                EXPECT_EQ(Saver().idleStage, 0);
            })
            .Key(Esc);
        EXPECT_EQ(script.Run(), 0);
    }
}

TEST(MainLoop, IdleReferenceTimeHoldsDuringIdlePassesAndMovesWithEachKey) {
    ScriptedRun script(NoCdMachine());
    script.Idle(3000)
        .Then([] {
            EXPECT_EQ(IdleReference().minute, 0);
            EXPECT_EQ(IdleReference().second, 0);
            // The clock must be seen at 3 seconds while the reference is still at 0; otherwise a
            // clock that stood still would pass too.
            SimTime now = SimTimeOfDay();
            EXPECT_EQ(now.second, 3);
        })
        .Key(Char('7'))
        .Then([] {
            EXPECT_EQ(IdleReference().minute, 0);
            EXPECT_EQ(IdleReference().second, 3);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(MainLoop, IdlePassesTurnTheSpinnersAndPaceThemselvesByTheMillisecondWait) {
    ScriptedRun script(NoCdMachine());
    // Lives outside the script because the queued functions hold a reference to it and run only
    // inside Run.
    uint64_t start = 0;
    script.Then([&] { start = SimNow(); })
        .Idle(1000)
        .Then([&] {
            uint64_t elapsed = SimNow() - start;
            // SimNow counts microseconds, so 1000 ms of idling is 1000000; the bounds allow 2 ms
            // less and just under 10 percent more.
            EXPECT_GE(elapsed, 998000u);
            EXPECT_LT(elapsed, 1100000u);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

// Every character and every extended code goes through the loop: the
// layout must stand after each, no memory may be lost, and Esc still ends
// the run cleanly with the screen restored.
TEST(MainLoop, EveryKeyCodeTakesItsPathWithoutHarm) {
    ScriptedRun script(NoCdMachine());
    size_t steadyBlocks = 0;
    // The returned function keeps its own copy of key, which is gone once add returns, but refers
    // to steadyBlocks, whose value is not known until the first queued function has run.
    auto check = [&](uint16_t key) {
        return [&steadyBlocks, key] {
            SCOPED_TRACE(key);
            EXPECT_TRUE(SimCellChar(1, 1) == 0xC9 && SimCellChar(80, 25) == 0xBC)
                << "key " << std::hex << key;
            // A warning window may be open while detection waits, and the
            // CD keys open and close the CD info and A-B repeat windows.
            size_t cdWindows =
                (cdPlayer.cdInfoWindowShown ? 1 : 0) + (cdPlayer.abRepeatWindowShown ? 1 : 0);
            // With 12 steady blocks and one CD window open, 13 or 14 blocks pass. The lower bound
            // catches a block freed too often, the upper one a leak that grows from key to key.
            EXPECT_LE(SimHeapBlocks(), steadyBlocks + cdWindows + 1) << "key " << std::hex << key;
            EXPECT_GE(SimHeapBlocks(), steadyBlocks + cdWindows) << "key " << std::hex << key;
        };
    };
    script.Prepare(FillPattern).Then([&] { steadyBlocks = SimHeapBlocks(); });
    auto add = [&](uint16_t key) {
        // The graphic screens (F7, Shift+F7) take a key to leave; the
        // layout is checked once they have.
        if (key == F7 || key == Extended(ScanShiftF7)) {
            script.Keys({key, Char('q')}).Then(check(key));
            return;
        }
        // For F1 this check runs with help still open. It holds because help leaves the two tested
        // corners in view and the bound allows one extra block.
        script.Key(key).Then(check(key));
        if (key == F1) // the help pages each take a key
            script.Keys({Space, Space, Space}).Then(check(key));
    };
    // Character 0 is left out because it introduces an extended key, and Esc because it would end
    // the run before the remaining keys.
    for (int c = 1; c < 256; ++c)
        if (c != 0x1B)
            add(Char(static_cast<char>(c)));
    for (int scan = 0; scan < 256; ++scan)
        add(Extended(static_cast<uint8_t>(scan)));
    script.Key(AltDigit(2)).Key(Esc);
    EXPECT_EQ(script.Run(), 0);
    EXPECT_EQ(SimHeapBlocks(), 0u);
    EXPECT_EQ(SimBreakVector(), SimBiosBreakVector);
    EXPECT_TRUE(TextAt(1, 4, " Current volume setting:"));
    for (int row = 11; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_TRUE(PatternAt(column, row)) << column << "," << row;
}

} // namespace
