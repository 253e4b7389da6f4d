/*
 * Draws the window layout on a simulated text screen and compares frames, titles, colours, heap
 * blocks and cursor with expected values. The ScreenLayoutTest cases start a machine and call
 * DrawScreenLayout directly, with CloseScreenLayout where the state left behind matters. The
 * LayoutMemory cases run the whole program under a heap limit set to the byte, because a shortage
 * there can end it with an exit code. Both groups share the frame tables, whose columns and rows
 * count from 1 and include the border.
 */
#include "console/key_codes.h"
#include "host/sim/heap.h"
#include "host/sim/interrupts.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/screen_layout.h"
#include "tests/scripted/scripted_run.h"
#include "tests/scripted/tavlin_fixture.h"

#include <string>
#include <vector>

namespace {

struct Frame {
    int left, top, right, bottom;
    // Must not be null, because ExpectFrame reads its first character to decide whether there is a
    // title to check.
    const char* title; // "" for windows too narrow for one
};

// The order matters to the LayoutMemory tests: index 10 must stay the Volume Level window, the
// last one opened on a short screen.
const Frame LayoutFrames[] = {
    {6, 6, 40, 11, " Info Window: "},
    {41, 6, 75, 11, " SBPro Ix $0C Information: "},
    {25, 13, 56, 20, " Volume Mixer: "},
    {15, 12, 22, 21, " L: "},
    {59, 12, 66, 21, " R: "},
    {1, 6, 4, 21, ""},
    {77, 6, 80, 21, ""},
    {1, 1, 80, 5, " About: "},
    {6, 12, 13, 21, " ML "},
    {68, 12, 75, 21, " MR "},
    {1, 22, 80, 25, " Volume Level: (ADC Source) "},
};

const Frame ControlKeysFrame = {7, 27, 76, 44, " Control Keys: "};

// Checks the four double-line corners and one cell of the left side. A title starts two cells to
// the right of the corner, so " About: " of the frame at column 1 is looked for at column 3.
void ExpectFrame(const Frame& f) {
    SCOPED_TRACE(std::string("frame at ") + std::to_string(f.left) + "," + std::to_string(f.top));
    EXPECT_EQ(SimCellChar(f.left, f.top), 0xC9);
    EXPECT_EQ(SimCellChar(f.right, f.top), 0xBB);
    EXPECT_EQ(SimCellChar(f.left, f.bottom), 0xC8);
    EXPECT_EQ(SimCellChar(f.right, f.bottom), 0xBC);
    EXPECT_EQ(SimCellChar(f.left, f.top + 1), 0xBA);
    if (f.title[0] != 0) {
        EXPECT_TRUE(TextAt(f.left + 2, f.top, f.title)) << SimRowText(f.top);
    }
}

// Returns an answer and records no failure, so it can also show that a window is absent.
bool HasFrame(const Frame& f) {
    return SimCellChar(f.left, f.top) == 0xC9 && SimCellChar(f.right, f.bottom) == 0xBC;
}

void ExpectMainTexts() {
    EXPECT_TRUE(TextAt(14, 1, " The Mova Kestrophone v1.49+... "));
    EXPECT_EQ(SimCellAttr(14, 1), 0x1B);
    EXPECT_TRUE(TextAt(21, 3, "Press F1 or Type Tavlin /? for More Help"));
    EXPECT_EQ(SimCellAttr(21, 3), 0x1B);
    EXPECT_EQ(SimCellAttr(27, 3), 0x1F); // "F1"
    EXPECT_EQ(SimCellAttr(38, 3), 0x1F); // "Tavlin /?"
    // The text starts at column 21, which puts "F1" at 27 and "Tavlin /?" at 38. Column 37 is the
    // blank before it and column 60 the last letter of the line, so the highlight is seen not to
    // spill over on either side.
    EXPECT_EQ(SimCellAttr(37, 3), 0x1B);
    EXPECT_EQ(SimCellAttr(60, 3), 0x1B);
    EXPECT_TRUE(TextAt(47, 13, " L:\xCD R:"));
    EXPECT_EQ(SimCellAttr(48, 13), 0x6F);
    EXPECT_TRUE(TextAt(7, 23, "L:"));
    EXPECT_TRUE(TextAt(7, 24, "R:"));
    EXPECT_EQ(SimCellAttr(7, 24), 0x1A);
}

class ScreenLayoutTest : public TavlinTest {};

TEST_F(ScreenLayoutTest, ElevenWindowsOnEveryScreenAndControlKeysOnlyOnTallOnes) {
    struct Case {
        uint8_t rows;
        bool controlKeys;
    } cases[] = {{25, false}, {28, false}, {43, false}, {50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        Start(NoCdMachine(c.rows));
        DrawScreenLayout();
        for (const Frame& f : LayoutFrames)
            ExpectFrame(f);
        ExpectMainTexts();
        EXPECT_EQ(LayoutWindowOpen(ControlKeysWindow), c.controlKeys);
        // One block per window. The copy of the screen is not counted here, because only the
        // layout is drawn and not the whole program run.
        EXPECT_EQ(SimHeapBlocks(), c.controlKeys ? 12u : 11u);
        // On 25 rows the frame's cells, rows 27 to 44, would lie below the screen.
        if (c.rows > 25) {
            EXPECT_EQ(HasFrame(ControlKeysFrame), c.controlKeys);
        }
        EXPECT_EQ(SimBorderColor(), 0);
        uint8_t start, end;
        SimCursorShape(start, end);
        EXPECT_EQ(start, 0x20); // hidden
        CloseScreenLayout();
        EXPECT_EQ(SimHeapBlocks(), 0u);
    }
}

TEST_F(ScreenLayoutTest, ControlKeysShowTheSixteenKeyLinesOnTheGreyWindow) {
    Start(NoCdMachine(50));
    DrawScreenLayout();
    ExpectFrame(ControlKeysFrame);
    EXPECT_TRUE(TextAt(8, 28, "   Up/Down Arrow, +/-         Current Volume Up/Down"));
    EXPECT_TRUE(TextAt(8, 34, "   F2/F3/F4                   Sets ADC Source [MIC-1/CD/Ln-in]"));
    // The frame on rows 27 and 44 leaves rows 28 to 43 inside, sixteen lines; this is the last of
    // them.
    EXPECT_TRUE(TextAt(8, 43, "   Alt+R                      Reset Your SoundCard"));
    EXPECT_EQ(SimCellAttr(11, 28), 0x7B);
    EXPECT_EQ(SimCellAttr(74, 43), 0x7B); // the scrolled-in blank row keeps the grey
    // The page's title scrolled out of the area.
    EXPECT_EQ(SimRowText(28).find("Hot Keys"), std::string::npos);
    // Output goes to the whole screen again.
    EXPECT_EQ(GetConsoleWindow().bottom, 50);
    EXPECT_EQ(GetConsoleWindow().top, 1);
}

TEST_F(ScreenLayoutTest, ExactlyFortySixRecordedRowsHaveNoControlKeys) {
    struct Case {
        uint8_t recordedRows;
        bool controlKeys;
    } cases[] = {{46, false}, {47, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.recordedRows) + " rows");
        Start(NoCdMachine(50));
        // The screen has 50 rows in both cases, so only the recorded window differs. It has to be
        // recorded after Start and before DrawScreenLayout, which takes its decision from it: more
        // than 46 rows are needed.
        SetConsoleWindow(1, 1, 80, c.recordedRows);
        SaveScreenWindow();
        DrawScreenLayout();
        EXPECT_EQ(LayoutWindowOpen(ControlKeysWindow), c.controlKeys);
        CloseScreenLayout();
    }
}

TEST_F(ScreenLayoutTest, DimsWhatTheWindowsLeaveUncovered) {
    Start(NoCdMachine(28));
    // 28 rows of 160 bytes. The attribute 0x4F differs from the dimmed 0x08, so a cell that was
    // missed stands out.
    for (uint16_t offset = 0; offset < 28 * 160; offset += 2) {
        SimSetTextByte(offset, 'x');
        SimSetTextByte(static_cast<uint16_t>(offset + 1), 0x4F);
    }
    // Dimming has to come before the first window opens: closing a window puts back what it
    // covered, and the loop at the end expects that to be dimmed already.
    DrawScreenLayout();
    EXPECT_EQ(SimCellChar(58, 14), 'x');
    EXPECT_EQ(SimCellAttr(58, 14), 0x08);
    EXPECT_EQ(SimCellChar(40, 27), 'x');
    EXPECT_EQ(SimCellAttr(40, 27), 0x08);
    EXPECT_EQ(SimCellAttr(5, 22 + 4), 0x08); // under the last window's shadow row
    // Closing takes the windows away and leaves the dimmed screen.
    CloseScreenLayout();
    for (int row = 1; row <= 28; ++row)
        for (int column = 1; column <= 80; ++column)
            ASSERT_TRUE(SimCellChar(column, row) == 'x' && SimCellAttr(column, row) == 0x08)
                << column << "," << row;
}

TEST_F(ScreenLayoutTest, ASecondLayoutGivesTheSamePictureAsTheFirst) {
    Start(NoCdMachine(50));
    SimSetMixerRegister(0x28, 0xC3);
    DrawScreenLayout();
    std::vector<uint8_t> first;
    // 8000 bytes are 50 rows of 160, characters and attributes alike, so a difference in colour
    // alone also fails.
    for (uint16_t i = 0; i < 8000; ++i)
        first.push_back(SimTextByte(i));
    CloseScreenLayout();
    DrawScreenLayout();
    for (uint16_t i = 0; i < 8000; ++i)
        ASSERT_EQ(SimTextByte(i), first[i]) << "byte " << i;
}

TEST_F(ScreenLayoutTest, VolumeTableFromAFreshReadOfAllSixDevices) {
    Start(NoCdMachine());
    // The left level is in the high four bits and the right one in the low four: 0xC3 gives 12 and
    // 3, and 0x9F below gives 9 and 15. The registers are set before drawing because drawing reads
    // them.
    SimSetMixerRegister(0x22, 0xC3);
    SimSetMixerRegister(0x0A, 0x9F);
    DrawScreenLayout();
    EXPECT_TRUE(TextAt(26, 14, "  1: Master Volume    12   3"));
    EXPECT_TRUE(TextAt(26, 16, "  3: CD Audio Volume   0   0"));
    EXPECT_TRUE(TextAt(26, 19, "  6: Mic Mixing        9  15"));
    EXPECT_EQ(SimCellAttr(26, 14), 0x6B);
    EXPECT_EQ(SimCellAttr(53, 19), 0x6B);
    EXPECT_EQ(DeviceLevels(6).left, 9);
    EXPECT_EQ(DeviceLevels(6).right, 15);
}

// Sizes of what the environment takes from the heap: the screen copy
// (4000 bytes, needing more than that free) and windows 1-10.
const uint32_t ScreenCopyNeed = 4001;
// Each size is (width + 1) * (height + 1) * 2, the extra column and row being for the shadow. The
// first window is 35 by 6, so 36 * 7 * 2 = 504. A change to a frame in LayoutFrames changes its
// term here.
const uint32_t FirstTenWindows = 504 + 504 + 594 + 198 + 198 + 170 + 170 + 972 + 198 + 198;
const uint32_t VolumeLevelWindowSize = 810;

TEST(LayoutMemory, NoRoomForTheVolumeLevelWindowEndsTheProgramWithCode1) {
    MachineConfig config = NoCdMachine();
    // 4000 + 3706 + 809 = 8515 bytes: the screen copy and ten windows fit, and the eleventh is one
    // byte short.
    config.heapLimit = ScreenCopyNeed - 1 + FirstTenWindows + VolumeLevelWindowSize - 1;
    ScriptedRun script(config);
    // The script is empty because the program ends while drawing the layout, before it waits for a
    // key.
    EXPECT_EQ(script.Run(), 1);
    EXPECT_TRUE(TextAt(1, 1, "Memory Allocation Error! Program terminated... Please restart."));
    EXPECT_EQ(SimRowText(2, 1, 20), std::string(20, ' '));
    // Ending on the error must undo the same things as Esc does: the break vector here and the
    // cursor shape below.
    EXPECT_EQ(SimBreakVector(), SimBiosBreakVector);
    uint8_t column, row;
    SimCursor(column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 1);
    uint8_t start, end;
    SimCursorShape(start, end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 8);
}

TEST(LayoutMemory, JustEnoughForTheVolumeLevelWindowRuns) {
    MachineConfig config = NoCdMachine();
    config.heapLimit = ScreenCopyNeed - 1 + FirstTenWindows + VolumeLevelWindowSize;
    ScriptedRun script(config);
    script.Then([] { EXPECT_TRUE(HasFrame(LayoutFrames[10])); }).Key(bios_key::Esc);
    EXPECT_EQ(script.Run(), 0);
}

// Unlike the Volume Level window, this one can be done without: the same shortage of one byte only
// leaves it out, and the run still ends with 0.
TEST(LayoutMemory, NoRoomForControlKeysLeavesThemOut) {
    MachineConfig config = NoCdMachine(50);
    // Two screen blocks, windows 1-11, and one byte short of window 12.
    config.heapLimit = 4000 + 4000 + FirstTenWindows + VolumeLevelWindowSize + 2698 - 1;
    ScriptedRun script(config);
    script
        .Then([] {
            EXPECT_FALSE(HasFrame(ControlKeysFrame));
            EXPECT_TRUE(HasFrame(LayoutFrames[10]));
            // Two blocks for the copy of 50 rows and eleven windows.
            EXPECT_EQ(SimHeapBlocks(), 13u);
        })
        .Key(bios_key::Esc);
    EXPECT_EQ(script.Run(), 0);
}

} // namespace
