/*
 * Puts mixer registers, CD player flags or the MSCDEX version into a known state, draws the status
 * panel and compares the text and colours in the two windows at the top of the layout. The
 * StatusPanelTest cases call Open, change the state and then call DrawStatusPanel; nothing is
 * needed in between, because the panel reads the registers afresh at each draw. The
 * StatusPanelLoop cases run the whole program instead, to show when it redraws the panel by
 * itself.
 */
#include "console/key_codes.h"
#include "host/sim/bus.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/video.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/mscdex.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/screen_layout.h"
#include "mixer/ui/screen_saver.h"
#include "mixer/ui/status_panel.h"
#include "tests/scripted/scripted_run.h"
#include "tests/scripted/tavlin_fixture.h"

#include <string>

namespace {

// Open draws the layout first, since the panel writes inside its windows, and then probes for the
// card. A test that needs the state without a card calls MixerInit after Open, which drops the
// result of the probe.
class StatusPanelTest : public TavlinTest {
  protected:
    // The layout as the environment has it, with a card found.
    void Open(const MachineConfig& config) {
        Start(config);
        DrawScreenLayout();
        ASSERT_TRUE(ProbeCard());
    }
};

// Returns 32 cells, trailing blanks included, so an exact comparison also catches characters left
// over from a longer text drawn before.
std::string Right(int row) {
    return SimRowText(row, 43, 74);
}
std::string Left(int row) {
    return SimRowText(row, 8, 38);
}

TEST_F(StatusPanelTest, InputSettingRegisterFields) {
    // Bits 3-5 are the filter and bits 1-2 the source. 0x2A is 101010 in binary: the filter is 101
    // = 5, the source is 01 = CD In, and the whole byte is 42.
    struct Case {
        uint8_t value;
        const char* filter;
        const char* source;
        const char* whole;
    } cases[] = {
        {0x00, "Input Filter:    0  [AltF]      ", "ADC Source:   MIC 1 [F2/F3/F4]  ",
         "Ix $0C Set:      0  [AltF/Alt0] "},
        {0xFF, "Input Filter:    7  [AltF]      ", "ADC Source:   Ln In [F2/F3/F4]  ",
         "Ix $0C Set:    255  [AltF/Alt0] "},
        {0x2A, "Input Filter:    5  [AltF]      ", "ADC Source:   CD In [F2/F3/F4]  ",
         "Ix $0C Set:     42  [AltF/Alt0] "},
        {0x04, "Input Filter:    0  [AltF]      ", "ADC Source:   MIC 2 [F2/F3/F4]  ",
         "Ix $0C Set:      4  [AltF/Alt0] "},
    };
    Open(NoCdMachine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whole);
        SimSetMixerRegister(0x0C, c.value);
        DrawStatusPanel();
        EXPECT_EQ(Right(7), c.filter);
        EXPECT_EQ(Right(8), c.source);
        EXPECT_EQ(Right(9), c.whole);
        EXPECT_EQ(Right(10), "Reset Regstr:    0  [AltR]      ");
        EXPECT_EQ(SimCellAttr(43, 7), 0x07);
        // "ADC Source:" and its blanks take 14 cells from column 43, so the name starts at 57.
        // Column 63 is the bracket after it, back in grey.
        EXPECT_EQ(SimCellAttr(57, 8), 0x0F); // the source name in white
        EXPECT_EQ(SimCellAttr(63, 8), 0x07);
    }
}

TEST_F(StatusPanelTest, OutputSettingAndSaverFields) {
    // Bit 1 switches the stereo field and bit 5 the filter field. Crazy mode takes precedence on
    // the saver line: the last case has the saver on as well and still shows "Crazy".
    struct Case {
        uint8_t value;
        bool saver;
        bool crazy;
        const char* stereo;
        const char* filter;
        const char* saverLine;
    } cases[] = {
        {0x22, true, false, "Stereo Mode:      ON [M]", "O/P Filter:       ON [O]",
         "ScreenSaver:      ON [F8-F10]"},
        {0x00, false, false, "Stereo Mode:     OFF [M]", "O/P Filter:      OFF [O]",
         "ScreenSaver:     OFF [F8-F10]"},
        {0x02, false, true, "Stereo Mode:      ON [M]", "O/P Filter:      OFF [O]",
         "ScreenSaver:   Crazy [F8-F10]"},
        {0x20, true, true, "Stereo Mode:     OFF [M]", "O/P Filter:       ON [O]",
         "ScreenSaver:   Crazy [F8-F10]"},
    };
    Open(NoCdMachine());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saverLine);
        SimSetMixerRegister(0x0E, c.value);
        // Both settings can only be toggled and carry over from one case to the next, so each is
        // flipped only when it differs from what the case wants.
        if (ScreenSaverEnabled() != c.saver)
            ToggleScreenSaver();
        if (CrazyMode() != c.crazy)
            ToggleCrazyMode();
        DrawStatusPanel();
        EXPECT_TRUE(TextAt(8, 8, c.stereo));
        EXPECT_TRUE(TextAt(8, 9, c.filter));
        EXPECT_TRUE(TextAt(8, 10, c.saverLine));
        // The state is right-aligned and ends at column 27 whatever its length; column 29 is the
        // bracket after it.
        EXPECT_EQ(SimCellAttr(27, 10), 0x0F);
        EXPECT_EQ(SimCellAttr(29, 10), 0x07);
    }
}

TEST_F(StatusPanelTest, CdromLineShowsTheVersionAskedAfresh) {
    // The high byte is the major version and the low byte the minor one, printed in decimal:
    // 0x0215 is v2.21 because 15h is 21. The last case keeps that version, so "Not Found" comes
    // from the missing driver alone.
    struct Case {
        bool mscdex;
        uint16_t version;
        const char* line;
    } cases[] = {{true, 0x0205, "CDROM:      Found v2.5"},
                 {true, 0x0215, "CDROM:      Found v2.21"},
                 {false, 0x0215, "CDROM:      Not Found"}};
    for (const Case& c : cases) {
        MachineConfig config = NoCdMachine();
        config.mscdexPresent = c.mscdex;
        config.mscdexVersion = c.version;
        Open(config);
        // The panel works from this flag, so it has to be set for the machine just started.
        mscdex.cdromFound = CheckMscdex();
        cdPlayer.cdInfoWindowShown = false;
        DrawStatusPanel();
        EXPECT_TRUE(TextAt(8, 7, c.line)) << Left(7);
    }
}

TEST_F(StatusPanelTest, RegistersAreReadAtThePortsEachTime) {
    Open(NoCdMachine());
    // Logging covers the draw alone; the port accesses made by Open would otherwise be in the
    // trace.
    SimBusLogging(true);
    DrawStatusPanel();
    SimBusLogging(false);
    std::string trace;
    for (const PortAccess& a : SimBusLog()) {
        // Only the mixer's index port 224h and data port 225h count. An index stays selected until
        // another is written, which is why one write can be followed by several reads.
        if (a.port != 0x224 && a.port != 0x225)
            continue;
        char step[16];
        std::snprintf(step, sizeof step, a.write ? "w%X:%02X " : "r%X ", a.port, a.value);
        trace += step;
    }
    // 0Eh once for two reads; 00h; 0Ch once for three reads.
    EXPECT_EQ(trace, "w224:0E r225 r225 w224:00 r225 w224:0C r225 r225 r225 ");
}

TEST_F(StatusPanelTest, NoCardNoticeShowsThePortInDecimal) {
    Open(NoCdMachine());
    MixerInit(); // no card found yet
    DrawStatusPanel();
    EXPECT_TRUE(TextAt(45, 8, "Information not available."));
    EXPECT_EQ(SimCellAttr(45, 8), 0x07);
    EXPECT_TRUE(TextAt(45, 9, "SB Pro compatible SoundCard"));
    EXPECT_EQ(SimCellAttr(45, 9), 0x0C);
    // 544 is 220h, the card's base port.
    EXPECT_TRUE(TextAt(45, 10, " not detected at Port 544!"));
    // The text is 26 characters long from column 45, so column 70 is its last one, the exclamation
    // mark.
    EXPECT_EQ(SimCellAttr(70, 10), 0x0C);
}

TEST_F(StatusPanelTest, CdWindowsFlagsLeaveTheirHalvesAlone) {
    // abRepeat keeps the panel off the left half and cdInfo off the right half. The cases without
    // a card show that the notice keeps to the same rule as the register fields.
    struct Case {
        bool abRepeat;
        bool cdInfo;
        bool card;
        bool left;
        bool right;
    } cases[] = {{false, false, true, true, true},
                 {true, false, true, false, true},
                 {false, true, true, true, false},
                 {false, true, false, true, false},
                 {true, true, false, false, false}};
    for (const Case& c : cases) {
        // Starting again for each case clears the windows; text from the case before would look as
        // if it had been drawn now.
        Open(NoCdMachine());
        if (!c.card)
            MixerInit(); // no card found yet
        cdPlayer.abRepeatWindowShown = c.abRepeat;
        cdPlayer.cdInfoWindowShown = c.cdInfo;
        DrawStatusPanel();
        EXPECT_EQ(TextAt(8, 8, "Stereo Mode:"), c.left) << c.abRepeat << c.cdInfo << c.card;
        // Either form of the right half counts, the register fields with a card and the notice
        // without one.
        bool right = TextAt(43, 7, "Input Filter:") || TextAt(45, 8, "Information");
        EXPECT_EQ(right, c.right) << c.abRepeat << c.cdInfo << c.card;
    }
}

TEST(StatusPanelLoop, ShowsRegisterChangesMadeByOthersAfterTheNextKey) {
    ScriptedRun script(NoCdMachine());
    script
        .Then([] {
            EXPECT_EQ(Right(9), "Ix $0C Set:      0  [AltF/Alt0] ");
            // Written straight to the simulated chip, so the program is not told of the change.
            // The idle passes leave the old value on the screen; the redraw after a key is what
            // picks it up.
            SimSetMixerRegister(0x0C, 0x2A);
            SimSetMixerRegister(0x0E, 0x22);
        })
        .Idle(50)
        .Then([] { EXPECT_EQ(Right(9), "Ix $0C Set:      0  [AltF/Alt0] "); })
        .Key(bios_key::Char('7')) // no command: only the redraw
        .Then([] {
            EXPECT_EQ(Right(9), "Ix $0C Set:     42  [AltF/Alt0] ");
            EXPECT_EQ(Right(8), "ADC Source:   CD In [F2/F3/F4]  ");
            EXPECT_TRUE(TextAt(8, 8, "Stereo Mode:      ON [M]"));
        })
        .Key(bios_key::Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(StatusPanelLoop, NoCardAtStartShowsTheWarningThenTheNotice) {
    MachineConfig config = NoCdMachine();
    config.cardPresent = false;
    ScriptedRun script(config);
    script
        .Then([] {
            EXPECT_TRUE(TextAt(9, 15, " Warning: "));
            EXPECT_TRUE(
                TextAt(9, 16, "  SB Pro/16/32/64 compatible SoundCard not found at port 544..."));
            EXPECT_EQ(SimCellAttr(9, 16), 0x4F);
        })
        .Key(bios_key::Char('7'))
        .Then([] {
            // One key, which is no command, is enough to leave the warning, and the panel's notice
            // takes over. The program goes on without a card and Esc still ends it with 0.
            EXPECT_FALSE(TextAt(9, 15, " Warning: "));
            EXPECT_TRUE(TextAt(45, 10, " not detected at Port 544!"));
            EXPECT_FALSE(CardDetected());
        })
        .Key(bios_key::Esc);
    EXPECT_EQ(script.Run(), 0);
}

} // namespace
