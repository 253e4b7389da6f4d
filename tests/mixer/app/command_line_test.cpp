// The command-line mixer: switches, errors, the closing listing.
#include "host/sim/bus.h"
#include "host/sim/heap.h"
#include "host/sim/interrupts.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/speaker.h"
#include "host/sim/video.h"
#include "mixer/app/command_line.h"
#include "mixer/app/tavlin.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/main_loop.h"
#include "tests/scripted/scripted_run.h"
#include "tests/scripted/sim_run.h"

#include <gtest/gtest.h>

namespace {

// Without MSCDEX the program prints one fixed line about drives, so the rows below it stay the
// same from test to test.
MachineConfig NoCd() {
    MachineConfig config;
    config.mscdexPresent = false;
    return config;
}

// Runs the whole program once with this command tail. The simulated chip, screen and tones are
// looked at after it has returned.
RunResult RunTail(const std::string& tail, MachineConfig config = NoCd()) {
    return RunProgram(TavlinMain, config, tail);
}

// These two lines fill rows 1 and 2, which makes row 3 the first one the parameters can write to.
const char* const Banner = "The Mova Kestrophone v1.49+...\n";
const char* const NoMscdex = " \xE2\x96\xA0 Looking for CD-ROM Drives: MSCDEX Not Found.\n";

// The switch letter may be in either case and follow / or -, and the character after it may be
// ':', '=' or even 'x'. When a switch is given twice, the later value stands.
TEST(CommandLine, VolumeSwitchesWriteTheirRegisters) {
    struct Case {
        const char* tail;
        uint8_t reg;
        // The level goes into both nibbles as level * 17, cut to a byte. 7 gives 0x77; 20 gives
        // 340 = 0x154, so 0x54; -1 is taken as 255, and 255 * 17 = 0x10EF leaves 0xEF. 1234
        // expects 0x2B, which is 123 * 17 = 0x82B cut to a byte: the fourth digit does not count.
        uint8_t value;
    } cases[] = {
        {"/v:7", 0x22, 0x77},      {"/V:7", 0x22, 0x77},   {"-v:7", 0x22, 0x77},
        {"/v=9", 0x22, 0x99},      {"/vx9", 0x22, 0x99},   {"/v:$F", 0x22, 0xFF},
        {"/v:$a", 0x22, 0xAA},     {"/v:20", 0x22, 0x54},  {"/v:-1", 0x22, 0xEF},
        {"/v:1234", 0x22, 0x2B},   {"/v:+3", 0x22, 0x33},  {"/v:$FFF", 0x22, 0xEF},
        {"/v:16", 0x22, 0x10},     {"/l:4", 0x2E, 0x44},   {"/c:12", 0x28, 0xCC},
        {"/s:3", 0x26, 0x33},      {"/w:0", 0x04, 0x00},   {"/m:5", 0x0A, 0x55},
        {"/v:3 /v:9", 0x22, 0x99}, {"-L:$0E", 0x2E, 0xEE},
    };
    for (const Case& c : cases) {
        RunResult result = RunTail(c.tail);
        EXPECT_EQ(result.exitCode, 0) << c.tail;
        EXPECT_EQ(SimMixerRegister(c.reg), c.value) << c.tail;
        EXPECT_EQ(ScreenText(3, 3), "\n") << c.tail << ": no error line";
        EXPECT_TRUE(SimTones().empty()) << c.tail;
    }
}

// A bad parameter does not change the exit code. The message gives the parameter's place on the
// command line, counting good ones too, so the /x in "/v:7 /x" is number 2, followed by its text
// as typed.
TEST(CommandLine, BadParametersReportTheirNumberAndText) {
    struct Case {
        const char* tail;
        const char* line;
    } cases[] = {
        {"/vol", "Error in parameter (1: /vol) !"},
        {"/v:", "Error in parameter (1: /v:) !"},
        {"/v", "Error in parameter (1: /v) !"},
        {"/", "Error in parameter (1: /) !"},
        {"-", "Error in parameter (1: -) !"},
        {"#c", "Error in parameter (1: #c) !"},
        {"#p", "Error in parameter (1: #p) !"},
        {"/q", "Error in parameter (1: /q) !"},
        {"/v:$", "Error in parameter (1: /v:$) !"},
        {"/v:+", "Error in parameter (1: /v:+) !"},
        {"/v:--1", "Error in parameter (1: /v:--1) !"},
        {"/v:1x", "Error in parameter (1: /v:1x) !"},
        {"v:7", "Error in parameter (1: v:7) !"},
        {"/v:7 /x", "Error in parameter (2: /x) !"},
        {"/v:$G", "Error in parameter (1: /v:$G) !"},
        {"/v:-$", "Error in parameter (1: /v:-$) !"},
    };
    for (const Case& c : cases) {
        RunResult result = RunTail(c.tail);
        EXPECT_EQ(result.exitCode, 0) << c.tail;
        EXPECT_EQ(ScreenText(3, 3), std::string(c.line) + "\n") << c.tail;
        EXPECT_EQ(SimCellAttr(1, 3), 0x0C) << c.tail;
        // An assertion rather than an expectation, because the next lines read element 0.
        ASSERT_EQ(SimTones().size(), 1u) << c.tail;
        EXPECT_EQ(SimTones()[0].frequency, 49);
        EXPECT_EQ(SimTones()[0].duration, 99000u);
    }
}

// The good switches on both sides of the bad one must reach the chip, so parsing reports the error
// and goes on.
TEST(CommandLine, AnErrorDoesNotStopTheOtherParameters) {
    RunTail("/v:9 /q /l:4");
    EXPECT_EQ(SimMixerRegister(0x22), 0x99);
    EXPECT_EQ(SimMixerRegister(0x2E), 0x44);
    EXPECT_EQ(ScreenText(3, 3), "Error in parameter (2: /q) !\n");
}

// Only the master volume is set here. The other rows show what the simulated chip starts with: 15
// for FM and Wave, 0 for the rest.
TEST(CommandLine, ListingShowsWhatTheChipHolds) {
    RunResult result = RunTail("/v:7 /x");
    EXPECT_EQ(result.exitCode, 0);
    // The error takes row 3 and pushes the listing down by one: its heading stands in row 5, the
    // six levels in rows 6 to 11 and the closing blank line in row 12. Without an error the
    // heading is in row 4.
    EXPECT_EQ(ScreenText(1, 12), std::string(Banner) + NoMscdex +
                                     "Error in parameter (2: /x) !\n"
                                     "\n"
                                     " Current volume setting:\n"
                                     "  Master Volume     7   7\n"
                                     "  Line In Volume    0   0\n"
                                     "  CD Audio Volume   0   0\n"
                                     "  FM Vol (Synth)   15  15\n"
                                     "  Wave Vol (DSP)   15  15\n"
                                     "  Mic Mixing        0   0\n"
                                     "\n");
    // The listing is light cyan, the error line's colour does not leak into it.
    EXPECT_EQ(SimCellAttr(2, 5), 0x0B);
    EXPECT_EQ(SimCellAttr(3, 6), 0x0B);
    uint8_t column, row;
    // The cursor counts from 0 while ScreenText counts from 1, so row 11 here is the blank row 12
    // of the listing.
    SimCursor(column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 11);
}

// 16 * 17 = 272 = 0x110, cut to 0x10. The listing prints the upper nibble first, hence 1 and 0
// instead of 16.
TEST(CommandLine, LevelsAboveFifteenReadBackAsTheirNibbles) {
    RunTail("/c:16");
    EXPECT_EQ(SimMixerRegister(0x28), 0x10);
    EXPECT_EQ(ScreenText(7, 7), "  CD Audio Volume   1   0\n");
}

// Ports nobody answers read as 0xFF, which makes both nibbles 15. The requested 10 does not
// appear, which shows that the listing reads the chip back and does not repeat the switch.
TEST(CommandLine, NoCardReadsAsFullLevels) {
    MachineConfig config = NoCd();
    config.cardPresent = false;
    RunTail("/v:10", config);
    EXPECT_EQ(ScreenText(5, 5), "  Master Volume    15  15\n");
    EXPECT_EQ(ScreenText(10, 10), "  Mic Mixing       15  15\n");
}

TEST(CommandLine, CardAtAnotherPortIsNotReached) {
    MachineConfig config = NoCd();
    config.cardPort = 0x240;
    RunTail("/v:3", config);
    // 0xFF is what this register starts with; had the switch reached the card, it would hold 0x33.
    EXPECT_EQ(SimMixerRegister(0x22), 0xFF); // the switch went to 224h/225h
}

TEST(CommandLine, WritesGoToTheMixerPortsOfTheDefaultBase) {
    SimPowerOn(NoCd());
    // Logging goes on before the run, so that the log holds the program's port accesses from its
    // start.
    SimBusLogging(true);
    MachineConfig config = NoCd();
    config.commandTail = " /v:10";
    SimSetCommandTail(config.commandTail);
    SimRun(TavlinMain);
    const std::vector<PortAccess>& log = SimBusLog();
    bool sawIndex = false, sawData = false;
    // i + 1 is compared rather than size() - 1, which would wrap round to a huge number for an
    // empty log.
    for (size_t i = 0; i + 1 < log.size(); ++i)
        if (log[i].write && log[i].port == 0x224 && log[i].value == 0x22 && log[i + 1].write &&
            log[i + 1].port == 0x225) {
            // The index write to 224h selects the register for the data write to 225h, so the two
            // have to be neighbours in the log. The first such pair decides, and 10 * 17 = 170 is
            // the 0xAA expected.
            sawIndex = true;
            sawData = log[i + 1].value == 0xAA;
            break;
        }
    EXPECT_TRUE(sawIndex);
    EXPECT_TRUE(sawData);
}

// Without a card the command line still writes the mixer, but nothing looks
// for the card: no DSP reset, no warning.
TEST(CommandLine, ACommandLineRunNeverLooksForTheCard) {
    MachineConfig config = NoCd();
    config.cardPresent = false;
    SimPowerOn(config);
    SimBusLogging(true);
    SimSetCommandTail(" /v:10");
    EXPECT_EQ(SimRun(TavlinMain), 0);
    size_t mixerAccesses = 0;
    for (const PortAccess& access : SimBusLog()) {
        // With the base at 220h this range takes in the DSP's ports, such as reset at 226h and
        // read data at 22Ah.
        EXPECT_FALSE(access.port >= 0x226 && access.port <= 0x22F)
            << std::hex << access.port << (access.write ? " written" : " read");
        mixerAccesses += access.port == 0x224 || access.port == 0x225;
    }
    // With an empty log the loop above would pass without having checked anything.
    EXPECT_GT(mixerAccesses, 0u) << "the log holds the run's accesses";
    // The blank line and the heading follow the banner lines directly, so no warning came between
    // them.
    EXPECT_EQ(ScreenText(3, 4), "\n Current volume setting:\n");
    EXPECT_EQ(SimHeapBlocks(), 0u);
}

// The environment opens for no parameters, /d, /i (and #q); /d also turns the
// DSP off for sampling, while the card is still detected.
TEST(CommandLine, SwitchesThatOpenTheInteractiveEnvironment) {
    // One /i or /d is enough to open the environment, even beside a bad parameter or other
    // switches. "/dsp" counts as /d, but the d in "-x:d" does not, as it is not the switch letter.
    struct Case {
        const char* tail;
        bool opens;
        bool dsp;
    } cases[] = {
        {"/d", true, false},     {"-D", true, false},      {"/dsp", true, false},
        {"/i", true, true},      {"-I", true, true},       {"/? /i", true, true},
        {"/v:3 /i", true, true}, {"/x /i", true, true},    {"/i /x", true, true},
        {"/v:3", false, true},   {"/?", false, true},      {"/x", false, true},
        {"-x:d", false, true},   {"/v:3 /x", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        // These runs end by themselves. The card stays undetected because no probe takes place,
        // and the DSP setting keeps its start value.
        if (!c.opens) {
            EXPECT_EQ(RunTail(c.tail).exitCode, 0);
            EXPECT_EQ(UseDsp(), c.dsp);
            EXPECT_FALSE(CardDetected());
            continue;
        }
        MachineConfig config = NoCd();
        config.commandTail = c.tail;
        // The environment waits for keys, so it needs a script: look at the opened screen first,
        // then leave with Esc (scan code 01, character 1B).
        ScriptedRun script(config);
        script
            .Then([&] {
                // Row text comes as code page 437 bytes, where C9 and CD are the double-line
                // corner and bar. Device 3 is CD Audio, the one selected at the start.
                EXPECT_EQ(SimRowText(1, 1, 10), "\xC9\xCD About: ");
                EXPECT_EQ(CurrentDevice(), 3);
                EXPECT_TRUE(CardDetected());
                EXPECT_EQ(UseDsp(), c.dsp);
            })
            .Key(0x011B);
        EXPECT_EQ(script.Run(), 0);
    }
}

// /? sets no level, so the listing shows the chip's start values. Usage fills rows 4 to 13 and the
// listing rows 15 to 21, with the switch names in columns 29 and 30 to the right of the levels.
TEST(CommandLine, UsageTextPutsTheSwitchesBesideTheListing) {
    RunTail("/?");
    EXPECT_EQ(ScreenText(3, 22),
              "\n"
              " Sets SB Pro/16/32/64 Compatible Sound Card volume.\n"
              "\n"
              "USAGE: Tavlin [/v:x] [/l:x] [/w:x] [/m:x] [/c:x] [/s:x] [/d] [/i] [/?]\n"
              "              [#cn] [#p] [#s] [#r] [#o] [#l] [#q]\n"
              "\n"
              "   no option or /i   Start the interactive mixer environment\n"
              "         x           is value 0..15\n"
              "        /d           Does not use DSP\n"
              "     #p #s #r        Play, Stop, Resume CD-Audio\n"
              "     #o #l #q        Open, Close CD-Drive; No CD-Info\n"
              "\n"
              " Current volume setting:  Switch:\n"
              "  Master Volume    15  15   /v\n"
              "  Line In Volume    0   0   /l\n"
              "  CD Audio Volume   0   0   /c\n"
              "  FM Vol (Synth)   15  15   /s\n"
              "  Wave Vol (DSP)   15  15   /w\n"
              "  Mic Mixing        0   0   /m\n"
              "\n");
    EXPECT_EQ(SimCellAttr(2, 4), 0x0E);   // first line in yellow
    EXPECT_EQ(SimCellAttr(1, 6), 0x0F);   // "USAGE:" white
    EXPECT_EQ(SimCellAttr(8, 6), 0x0A);   // the switch list light green
    EXPECT_EQ(SimCellAttr(24, 9), 0x0B);  // explanations light cyan
    EXPECT_EQ(SimCellAttr(29, 16), 0x0F); // "/v" stays white beside the listing
}

// /? prints its text but does not end the parsing.
TEST(CommandLine, UsageThenOtherSwitchesStillAct) {
    RunTail("/? /v:4");
    EXPECT_EQ(SimMixerRegister(0x22), 0x44);
}

// Under DOS a vector left pointing into an ended program would lead Ctrl-Break into memory that
// may since hold something else.
TEST(CommandLine, ExitRestoresTheCtrlBreakVector) {
    RunTail("/v:1");
    EXPECT_EQ(SimBreakVector(), SimBiosBreakVector);
}

// Bytes above 7Fh are code page 437 characters, and ScreenText returns them as UTF-8: E9 becomes
// U+0398 (CE 98), FE becomes U+25A0 and FF the no-break space U+00A0.
TEST(CommandLine, OddParameterTextIsHandledSafely) {
    std::string longest(126, 'x');
    struct Case {
        std::string tail;
        std::string errorLine;
    } cases[] = {
        {" /v:\xE9", "Error in parameter (1: /v:\xCE\x98) !\n"},
        {" \xFE\xFF", "Error in parameter (1: \xE2\x96\xA0\xC2\xA0) !\n"},
        {" /" + longest, ""},
    };
    for (const Case& c : cases) {
        RunResult result = RunTail(c.tail);
        EXPECT_EQ(result.exitCode, 0);
        // The overlong parameter has only its exit code checked in this loop; its text is checked
        // at the end of the test.
        if (!c.errorLine.empty()) {
            EXPECT_EQ(ScreenText(3, 3), c.errorLine);
        }
    }
    // No parameter at all opens the interactive environment, left with Esc.
    for (const char* tail : {"", "   "}) {
        // A tail of blanks counts as no parameter, just like an empty one.
        MachineConfig config = NoCd();
        config.commandTail = tail;
        ScriptedRun script(config);
        script.Key(0x011B);
        EXPECT_EQ(script.Run(), 0) << "tail \"" << tail << "\"";
    }
    // The longest tail DOS delivers: one parameter of 126 characters, shown whole
    // across two rows.
    RunTail("/" + longest);
    // The 23 characters of message and the slash leave room for 80 - 24 = 56 x's in row 3, and 69
    // go to row 4. With the slash that makes 126 characters, so the last x of the 127 passed in is
    // cut off.
    EXPECT_EQ(ScreenText(3, 4), "Error in parameter (1: /" + std::string(56, 'x') + "\n" +
                                    std::string(69, 'x') + ") !\n");
}

// Calls the parser without running the program, which is why the machine and the modules have to
// be set up first. True means that the environment is to open.
TEST(CommandLine, NoParametersAsksForTheInteractiveEnvironment) {
    SimPowerOn(NoCd());
    InitTavlinModules();
    EXPECT_TRUE(ParseCommandLine());
}

// A value is an optional sign, an optional $ for hexadecimal and at least one digit, with nothing
// after it. The result is cut to a byte: 256 becomes 0, and -1 and -$1 both become 255.
TEST(OptionValue, NumberLiterals) {
    struct Case {
        const char* text;
        bool valid;
        uint8_t value;
    } cases[] = {
        {"0", true, 0},     {"15", true, 15},   {"255", true, 255}, {"256", true, 0},
        {"-1", true, 255},  {"+7", true, 7},    {"$F", true, 15},   {"$ff", true, 255},
        {"-$1", true, 255}, {"", false, 0},     {"+", false, 0},    {"-", false, 0},
        {"$", false, 0},    {"1 ", false, 0},   {"--1", false, 0},  {"$G", false, 0},
        {"0x1", false, 0},  {"\xE9", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a valid text whose value was never stored shows up.
        uint8_t value = 99;
        EXPECT_EQ(ParseOptionValue(c.text, value), c.valid) << '"' << c.text << '"';
        // For a refused text only the return value is checked; what value then holds is left open.
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
