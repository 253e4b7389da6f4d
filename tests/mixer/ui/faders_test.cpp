/*
 * Checks the main screen by setting registers on the simulated mixer chip, calling the drawing
 * code and comparing characters and attributes in text memory. The faders, device rows and switch
 * lines turn register values into positions and colours, while the spinners depend on a count of
 * passes. The current text attribute is state shared by all drawing: some routines set their own,
 * others use what the last one left. The order of calls therefore decides some of the expected
 * colours.
 */
#include "console/console.h"
#include "host/sim/bus.h"
#include "host/sim/sound_card.h"
#include "host/sim/video.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/faders.h"
#include "mixer/ui/idle_pass.h"
#include "mixer/ui/main_loop.h"
#include "mixer/ui/spinners.h"
#include "mixer/ui/switch_lines.h"
#include "tests/scripted/tavlin_fixture.h"

#include <string>

namespace {

class MainScreenTest : public TavlinTest {};

// One row of a fader without its knob: two solid blocks between shaded edges.
const char FaderCell[] = "\xB0\xDB\xDB\xB0";

// What one register value should look like on screen. The two sides are given separately because
// each channel has its own knob row and colours.
struct FaderCase {
    const char* name;
    uint8_t device; // 1 master, otherwise the current device
    uint8_t left;
    uint8_t right;
    int leftKnobRow; // 0: no knob
    int rightKnobRow;
    uint8_t leftBelowKnob; // attribute of the cells below the knob
    uint8_t rightBelowKnob;
    uint8_t leftKnob; // attribute of the knob and the cells above it
    uint8_t rightKnob;
};

// Columns: master 8 and 70, current device 17 and 61.
TEST_F(MainScreenTest, FadersPlaceTheKnobAndDarkenFromThere) {
    const FaderCase cases[] = {
        {"master 0/15", 1, 0, 15, 0, 13, 0x08, 0x2D, 0x08, 0x28},
        {"master 15/0", 1, 15, 0, 13, 0, 0x2E, 0x08, 0x28, 0x08},
        {"master 8/9", 1, 8, 9, 17, 16, 0x2E, 0x2D, 0x28, 0x28},
        {"current 1/2", 3, 1, 2, 20, 20, 0x3F, 0x3F, 0x38, 0x38},
        {"current 0/0", 3, 0, 0, 0, 0, 0x38, 0x38, 0x38, 0x38},
        {"current 0/7", 3, 0, 7, 0, 17, 0x38, 0x3F, 0x38, 0x38},
    };
    for (const FaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(NoCdMachine());
        SetCurrentDevice(3);
        // Packs both levels into one byte, left in the high half: 8 and 9 become 0x89.
        SimSetMixerRegister(c.device == 1 ? 0x22 : 0x28,
                            static_cast<uint8_t>(c.left * 16 + c.right));
        DrawFaders();
        int leftColumn = c.device == 1 ? 8 : 17;
        int rightColumn = c.device == 1 ? 70 : 61;
        const char* leftKnob = c.device == 1 ? "\x12\x11M\x12" : "\x12\x11\x11\x12";
        const char* rightKnob = c.device == 1 ? "\x12M\x10\x12" : "\x12\x10\x10\x12";
        struct Side {
            int column, knobRow;
            uint8_t below, knob;
            const char* knobText;
        } sides[] = {{leftColumn, c.leftKnobRow, c.leftBelowKnob, c.leftKnob, leftKnob},
                     {rightColumn, c.rightKnobRow, c.rightBelowKnob, c.rightKnob, rightKnob}};
        for (const Side& s : sides) {
            for (int row = 13; row <= 20; ++row) {
                bool knob = row == s.knobRow;
                EXPECT_TRUE(TextAt(s.column, row, knob ? s.knobText : FaderCell))
                    << "column " << s.column << " row " << row;
                // Without a knob no row counts as darkened, so the whole fader must show the one
                // colour given for below the knob.
                bool darkened = s.knobRow != 0 && row <= s.knobRow;
                EXPECT_EQ(SimCellAttr(s.column + 1, row), darkened ? s.knob : s.below)
                    << "column " << s.column << " row " << row;
            }
        }
    }
}

TEST_F(MainScreenTest, DeviceRowStyles) {
    SimSetMixerRegister(0x2E, 0xC3);
    // Brings the chip's 12/3 into the stored levels before a row is drawn.
    ReadMixerVolumes(0);
    struct Case {
        DeviceRowStyle style;
        int column;
        const char* text;
        uint8_t attribute;
    } cases[] = {
        {DeviceRowStyle::Highlighted, 26, " 2: Line In Volume   12   3 ", 0x1E},
        {DeviceRowStyle::Normal, 26, "  2: Line In Volume   12   3 ", 0x6B},
        {DeviceRowStyle::Flash, 27, " 2: Line In Volume   12   3 ", 0x2B},
    };
    for (const Case& c : cases) {
        // Marks the whole row with '#', so that a row drawn too wide or in the wrong column
        // overwrites a marker checked below.
        for (int column = 25; column <= 56; ++column)
            SimSetTextByte(static_cast<uint16_t>(14 * 160 + (column - 1) * 2), '#');
        SetTextAttribute(0x6B);
        SetBackground(2); // what the device-key flash sets first
        DrawDeviceRow(2, c.style);
        EXPECT_TRUE(TextAt(c.column, 15, c.text)) << SimRowText(15, 25, 56);
        EXPECT_EQ(SimCellChar(c.column - 1, 15), '#');
        int end = c.column + static_cast<int>(std::string(c.text).size());
        EXPECT_EQ(SimCellChar(end, 15), '#');
        EXPECT_EQ(SimCellAttr(c.column, 15), c.attribute);
    }
}

// Nothing reads the volumes beforehand, so DrawFaders must fetch 0x7A itself and show it as 7 and
// 10.
TEST_F(MainScreenTest, HighlightedRowIsTheCurrentDevicesFromTheChip) {
    SetCurrentDevice(5);
    SimSetMixerRegister(0x04, 0x7A);
    DrawFaders();
    EXPECT_TRUE(TextAt(26, 18, " 5: Wave Vol (DSP)    7  10 "));
    EXPECT_EQ(SimCellAttr(30, 18), 0x1E);
}

// Within each stereo pair the left channel has the higher bit, although it is printed first.
// Output 0x05 has bits 0 and 2 set, so the microphone and the left CD light up; input 0x2A has
// bits 1, 3 and 5, which lights every right channel. Output 0xFF shows that the bits above 4
// change nothing.
TEST_F(MainScreenTest, SwitchLinesColourEachSwitchByItsBit) {
    struct Case {
        uint8_t output;
        uint8_t input;
    } cases[] = {{0x00, 0x00}, {0x1F, 0x7F}, {0x05, 0x2A}, {0xFF, 0x51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.output) + "/" + std::to_string(c.input));
        SimSetMixerRegister(0x3C, c.output);
        SimSetMixerRegister(0x3D, c.input);
        DrawSwitchLines();
        EXPECT_TRUE(TextAt(25, 21, "\xFE Output: Mic CDA:LR LINEin:LR \xFE"));
        EXPECT_TRUE(TextAt(25, 12, "SB16input: Mic CD:LR Li:LR FM:LR"));
        auto out = [&](int bit) { return ((c.output >> bit) & 1) ? 0x0A : 0x02; };
        auto in = [&](int bit) { return ((c.input >> bit) & 1) ? 0x09 : 0x01; };
        // Output line: "Mic " at 35, "CDA:L" 39-43, "R " 44, "LINEin:L" 46-53, "R" 54.
        EXPECT_EQ(SimCellAttr(25, 21), 0x02);
        EXPECT_EQ(SimCellAttr(35, 21), out(0));
        EXPECT_EQ(SimCellAttr(43, 21), out(2));
        EXPECT_EQ(SimCellAttr(44, 21), out(1));
        EXPECT_EQ(SimCellAttr(53, 21), out(4));
        EXPECT_EQ(SimCellAttr(54, 21), out(3));
        EXPECT_EQ(SimCellAttr(56, 21), 0x02);
        // Input line: "SB16" 25-28, "input: " 29-35, "Mic " 36, "CD:" 40,
        // L 43, R 44, "Li:" 46, L 49, R 50, "FM:" 52, L 55, R 56.
        EXPECT_EQ(SimCellAttr(25, 12), 0x09);
        EXPECT_EQ(SimCellAttr(29, 12), 0x01);
        EXPECT_EQ(SimCellAttr(36, 12), in(0));
        EXPECT_EQ(SimCellAttr(40, 12), 0x01);
        EXPECT_EQ(SimCellAttr(43, 12), in(2));
        EXPECT_EQ(SimCellAttr(44, 12), in(1));
        EXPECT_EQ(SimCellAttr(49, 12), in(4));
        EXPECT_EQ(SimCellAttr(50, 12), in(3));
        EXPECT_EQ(SimCellAttr(55, 12), in(6));
        EXPECT_EQ(SimCellAttr(56, 12), in(5));
    }
}

TEST_F(MainScreenTest, SwitchLinesReadEachRegisterOnce) {
    SimBusLogging(true);
    DrawSwitchLines();
    SimBusLogging(false);
    int reads = 0;
    // Counts reads of the data port only, leaving out the writes that select a register. Two reads
    // mean one for each switch register.
    for (const PortAccess& a : SimBusLog())
        reads += !a.write && a.port == 0x225;
    EXPECT_EQ(reads, 2);
}

// Each spinner turns at its own rate: between pass 0 and pass 4 only the rightmost one has moved.
TEST_F(MainScreenTest, SpinnersTurnAtTheirOwnSpeeds) {
    struct Case {
        uint8_t counter;
        const char* left;
        const char* right;
    } cases[] = {{0, "/ - /", "/ - /"},
                 {4, "/ - /", "/ - |"},
                 {100, "| / \\", "- - |"},
                 {255, "- / -", "- / -"},
                 {32, "/ \\ \\", "| - /"}};
    for (const Case& c : cases) {
        // Each draw counts one pass: reach the case's count by drawing.
        SpinnersInit();
        // These draws only advance the count. The next one shows the state for c.counter, so case
        // 0 checks the very first draw.
        for (int pass = 0; pass < c.counter; ++pass)
            DrawSpinners();
        // Set just before the checked draw, to show that the spinners use the current attribute.
        SetTextAttribute(0x1D);
        DrawSpinners();
        EXPECT_TRUE(TextAt(4, 3, c.left)) << int(c.counter) << ": " << SimRowText(3, 4, 8);
        EXPECT_TRUE(TextAt(73, 3, c.right)) << int(c.counter) << ": " << SimRowText(3, 73, 77);
        EXPECT_EQ(SimCellAttr(8, 3), 0x1D);
    }
}

// The spinners take no colour of their own: the first idle pass after the
// key loop's redraw writes them in what the input line's last letter left,
// every later pass in what the lower level meter left.
TEST_F(MainScreenTest, SpinnersTakeTheAttributeTheLastDrawingLeft) {
    struct Case {
        uint8_t input; // register 3Dh: bit 5 colours the input line's last "R"
        uint8_t firstPass;
    } cases[] = {{0x20, 0x09}, {0x00, 0x01}, {0x5F, 0x01}};
    // 0x5F has bits 0 to 4 and 6 set but not bit 5, so the last letter is still dim and the first
    // pass gives 0x01.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.input));
        Start(NoCdMachine());
        SimSetMixerRegister(0x3D, c.input);
        // Must come directly before the idle pass, because its last letter leaves the attribute
        // the spinners pick up.
        DrawSwitchLines();
        RunIdlePass();
        for (int column = 4; column <= 8; ++column)
            EXPECT_EQ(SimCellAttr(column, 3), c.firstPass) << column;
        EXPECT_EQ(SimCellAttr(77, 3), c.firstPass);
        // By now the level meter was the last to draw, so the colour is 0x1D whatever the input
        // register holds.
        RunIdlePass();
        EXPECT_EQ(SimCellAttr(4, 3), 0x1D);
        EXPECT_EQ(SimCellAttr(77, 3), 0x1D);
    }
}

} // namespace
