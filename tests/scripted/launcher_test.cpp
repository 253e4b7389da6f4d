// The host launcher as a user runs it: options, output into a pipe, exit
// code, and the machine state kept between runs.
#include "host/launcher/machine_state.h"
#include "host/launcher/options.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "host/terminal/screen_text.h"
#include "tests/scripted/tavlin_launch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Tests the launcher from two sides. Launch takes a command line as text and hands back the exit
// code and printed text, which the Launcher and StateFile tests compare with fixed strings. The
// remaining tests call the option parser, the state serializer and the screen dump in this
// process; those that touch the simulated machine call SimPowerOn first, so that no register or
// screen cell carries over. Runs that play the DOS program name --state=none or a path of their
// own, because a mixer level left by one run shows up in the next.
typedef LaunchOutput Output;

// A directory of its own for each test. The parent directory sub is not made here, so the first
// launch with this path has to create it.
class StateFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer
        // to a literal. The result points into the array and is copied into directory before the
        // array goes away.
        char pattern[] = "/tmp/tavlin-state-XXXXXX";
        directory = mkdtemp(pattern);
        path = directory + "/sub/machine.state";
    }
    // From the inside out, because std::remove takes away a directory only when it is empty. A
    // file that was not written is no problem, as the results are ignored.
    void TearDown() override {
        std::remove(path.c_str());
        std::remove((directory + "/sub").c_str());
        std::remove(directory.c_str());
    }
    std::string directory, path;
};

TEST(Launcher, PrintsTheScreenIntoAPipe) {
    Output out = Launch("--no-cd --state=none /v:7 /x");
    EXPECT_EQ(out.exitCode, 0);
    // The whole text is compared, so blanks and the closing empty line count too. The three
    // escaped bytes are the UTF-8 form of a black square. In (2: /x) the 2 is the place among the
    // DOS parameters: /v:7 is 1, and the two launcher options are not counted.
    EXPECT_EQ(out.text, "The Mova Kestrophone v1.49+...\n"
                        " \xE2\x96\xA0 Looking for CD-ROM Drives: MSCDEX Not Found.\n"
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
}

TEST(Launcher, WithoutATerminalOrScriptAWaitingProgramEndsAtOnce) {
    // stdin from /dev/null and stdout into a pipe: nobody can type.
    Output out = Launch("--state=none --no-cd < /dev/null");
    // 3 keeps this ending apart from a refused option, which gives 2.
    EXPECT_EQ(out.exitCode, 3);
    EXPECT_NE(out.text.find("the program waits for a key and no keyboard is attached"),
              std::string::npos);
    // The screen as the program left it, the layout still standing.
    EXPECT_NE(out.text.find("Volume Mixer:"), std::string::npos);
}

TEST(Launcher, MachineOptionsReachTheMachine) {
    Output drives = Launch("--state=none --cd-drives=EF /v:1");
    EXPECT_NE(drives.text.find("Drives: found E: F:\n"), std::string::npos) << drives.text;
    // The parameter asks for level 1, so a reading of 15 shows that the setting reached no mixer.
    // The moved card below gives the same reading.
    Output noCard = Launch("--state=none --no-card --no-cd /v:1");
    EXPECT_NE(noCard.text.find("  Master Volume    15  15\n"), std::string::npos);
    Output moved = Launch("--state=none --card-port=240 --no-cd /v:1");
    EXPECT_NE(moved.text.find("  Master Volume    15  15\n"), std::string::npos);
}

TEST(Launcher, DosParametersKeepTheirOrderAndDashes) {
    // A single dash belongs to the DOS program here and a double dash to the launcher. The bad /x
    // in the middle does not stop -c:2 after it from taking effect.
    Output out = Launch("--state=none --no-cd -v:3 /x -c:2");
    EXPECT_NE(out.text.find("Error in parameter (2: /x) !"), std::string::npos);
    EXPECT_NE(out.text.find("  Master Volume     3   3\n"), std::string::npos);
    EXPECT_NE(out.text.find("  CD Audio Volume   2   2\n"), std::string::npos);
}

TEST(Launcher, BadOptionsAreRefused) {
    // The kinds of refusal differ: a number outside the list, trailing characters after a number,
    // an unknown name, a value where none is taken, a digit as a drive letter, and a missing or
    // empty value. The last one follows a valid --state=none, so an earlier good value does not
    // excuse a later bad one.
    for (const char* option : {"--rows=30", "--card-port=230h0", "--card-port=300", "--bogus",
                               "--no-card=1", "--cd-drives=D1", "--rows", "--state="}) {
        Output out = Launch(std::string("--state=none ") + option);
        EXPECT_EQ(out.exitCode, 2) << option;
        EXPECT_NE(out.text.find("see --help"), std::string::npos) << option;
    }
}

TEST(Launcher, HelpListsTheOptions) {
    Output out = Launch("--help");
    EXPECT_EQ(out.exitCode, 0);
    for (const char* option : {"--rows=N", "--no-card", "--card-port=2x0", "--no-cd",
                               "--cd-drives=DE", "--power-cycle", "--state=FILE"})
        EXPECT_NE(out.text.find(option), std::string::npos) << option;
}

TEST(Launcher, HelpFitsEightyColumnsAndEndsWithExamples) {
    Output out = Launch("--help");
    std::istringstream lines(out.text);
    std::string line;
    while (std::getline(lines, line)) {
        // Columns, not bytes: the text is ASCII.
        EXPECT_LE(line.size(), 80u) << line;
        // This check is what lets size() stand for columns: a tab or a byte of a UTF-8 sequence
        // would fail it. An empty line passes.
        EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) {
            return c >= ' ' && c <= '~';
        })) << line;
    }
    EXPECT_NE(out.text.find("tavlin /?"), std::string::npos);
    // The leading newline ties the heading to the start of a line. The pattern is 11 characters
    // long, which is the offset added below to step past it.
    size_t examples = out.text.find("\nexamples:\n");
    // Must stop the test here: npos + 11 wraps round to 10, and the loop would then judge the help
    // text from its eleventh character on.
    ASSERT_NE(examples, std::string::npos);
    // Two or three examples close the text, each a command line.
    std::istringstream tail(out.text.substr(examples + 11));
    int count = 0;
    while (std::getline(tail, line)) {
        // rfind with position 0 tries that position alone, so it asks whether the line starts with
        // the prefix. A blank line or a note after the examples would fail here.
        EXPECT_EQ(line.rfind("  tavlin ", 0), 0u) << line;
        ++count;
    }
    EXPECT_GE(count, 2);
    EXPECT_LE(count, 3);
}

TEST(Launcher, VersionNamesTheProgramAndTheProjectVersion) {
    // In the last case other options stand around -V; the exact compare below shows that the DOS
    // program printed nothing.
    for (const char* option : {"--version", "-V", "--state=none -V /v:7"}) {
        Output out = Launch(option);
        EXPECT_EQ(out.exitCode, 0) << option;
        EXPECT_EQ(out.text, "tavlin (Tavlin) " TAVLIN_VERSION "\n") << option;
    }
}

// A refused value is answered with what the option takes.
TEST(Launcher, ARefusedValueNamesTheAllowedOnes) {
    struct Case {
        const char* option;
        const char* hint;
    };
    const Case cases[] = {
        {"--rows=99", "(--rows takes 25, 28, 43 or 50; see --help)"},
        {"--rows", "(--rows takes 25, 28, 43 or 50; see --help)"},
        {"--card-model=sb32", "(--card-model takes sbpro or sb16; see --help)"},
        {"--card-port=300", "(--card-port takes 210, 220, ... 290"},
        {"--no-card=1", "(--no-card takes no value; see --help)"},
        {"--version=2", "(--version takes no value; see --help)"},
    };
    for (const Case& c : cases) {
        Output out = Launch(std::string("--state=none ") + c.option);
        EXPECT_EQ(out.exitCode, 2) << c.option;
        // Only the start of the text is compared, which allows the --card-port hint to break off
        // in mid-sentence. The newline count below then rules out further lines after the message.
        EXPECT_EQ(out.text.rfind("tavlin: bad option " + std::string(c.option) + " " + c.hint, 0),
                  0u)
            << out.text;
        EXPECT_EQ(std::count(out.text.begin(), out.text.end(), '\n'), 1) << out.text;
    }
}

// The harness's options are kept out of --help, so a refusal of one
// points to the manual, where they are described.
TEST(Launcher, AnOptionKeptOutOfHelpPointsToTheManual) {
    struct Case {
        const char* option;
        const char* line;
    };
    const Case cases[] = {
        {"--device-profile=nonesuch", "tavlin: no such device profile (dosbox-0.74, dosbox-x, "
                                      "qemu) in --device-profile (see man tavlin)\n"},
        {"--dump-cells=", "tavlin: bad option --dump-cells= (--dump-cells takes a file name; see "
                          "man tavlin)\n"},
    };
    std::string help = Launch("--help").text;
    for (const Case& c : cases) {
        // Cut at the equals sign, giving --dump-cells for the second case. Searching help for the
        // option with its test value would find nothing even if the option were listed.
        std::string name = std::string(c.option).substr(0, std::string(c.option).find('='));
        EXPECT_EQ(help.find(name), std::string::npos) << name;
        Output out = Launch(std::string("--state=none ") + c.option + " /v:7");
        EXPECT_EQ(out.exitCode, 2) << c.option;
        EXPECT_EQ(out.text, c.line);
    }
}

TEST(LaunchOptions, SplitsMachineOptionsFromDosParameters) {
    const char* argv[] = {"tavlin", "--rows=50", "/v:1", "--card-port=290", "#c1", "--no-cd"};
    LaunchOptions options = ParseLaunchOptions(6, argv);
    EXPECT_TRUE(options.error.empty());
    EXPECT_EQ(options.machine.textRows, 50);
    // The port is read as hexadecimal: the text 290 becomes 0x290, which is 656.
    EXPECT_EQ(options.machine.cardPort, 0x290);
    EXPECT_FALSE(options.machine.mscdexPresent);
    // Every parameter gets a blank in front, the first one too. The launcher options between them
    // leave no gap.
    EXPECT_EQ(options.machine.commandTail, " /v:1 #c1");
}

// DOS carries 126 characters of a command line; a CR inside an argument ends
// the tail there, as the DOS build reads it.
TEST(LaunchOptions, CommandTailIsCutToWhatDosCarries) {
    struct Case {
        std::vector<std::string> words;
        std::string tail;
    };
    std::string word(124, 'a'); // after its blank, 125 characters
    // In the last case the blank put before the second word stays, because the CR cuts only from
    // its own place on. In the case before it, the CR also drops the word that follows.
    const Case cases[] = {
        {{word}, " " + word},               // 125
        {{word + "b"}, " " + word + "b"},   // 126: all of it
        {{word + "bc"}, " " + word + "b"},  // 127: the last one goes
        {{word + "bcd"}, " " + word + "b"}, // 128
        {{"/v:7\r/l:3", "/c:1"}, " /v:7"},  // a CR ends the tail
        {{"/v:7", "\r"}, " /v:7 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinCommandTail(c.words), c.tail);
    // 21 words of " /v:15" fill the 126 characters exactly.
    EXPECT_EQ(JoinCommandTail(std::vector<std::string>(40, "/v:15")),
              JoinCommandTail(std::vector<std::string>(21, "/v:15")));
    // The compare above would hold for any shorter limit as well; the size fixes it at 126.
    EXPECT_EQ(JoinCommandTail(std::vector<std::string>(21, "/v:15")).size(), 126u);
}

TEST_F(StateFile, MixerLevelsSurviveBetweenRuns) {
    Launch("--no-cd --state=" + path + " /v:7");
    // Leaves out /v, so the 7 can come only from the file. The power cycle below reads the same
    // file's path and still shows 15.
    Output second = Launch("--no-cd --state=" + path + " /c:3");
    EXPECT_NE(second.text.find("  Master Volume     7   7\n"), std::string::npos);
    Output cycled = Launch("--no-cd --power-cycle --state=" + path + " /c:3");
    EXPECT_NE(cycled.text.find("  Master Volume    15  15\n"), std::string::npos);
}

TEST_F(StateFile, DamagedFilesAreReportedAndReplaced) {
    // Also creates the directory sub, which the ofstream below could not do.
    Launch("--no-cd --state=" + path + " /v:7");
    std::string good;
    {
        std::ifstream in(path);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string edited = good;
    // Skips the 6 characters of "mixer " and two hex digits a register, so register 22h starts 6 +
    // 68 = 74 characters on. This damages the file only if the digit there was not 0 already, and
    // the saved level of 7 sees to that.
    edited[edited.find("mixer ") + 6 + 0x22 * 2] = '0'; // checksum no longer fits
    const std::string damaged[] = {"",
                                   "hello\n",
                                   good.substr(0, good.size() / 2),
                                   edited,
                                   std::string(70000, 'x'),
                                   good + "extra 00\n"};
    for (const std::string& text : damaged) {
        {
            // The block closes the stream, so the text is on disk before the launcher reads it.
            std::ofstream out(path, std::ios::trunc);
            out << text;
        }
        Output out = Launch("--no-cd --state=" + path + " /c:1");
        EXPECT_EQ(out.exitCode, 0);
        EXPECT_NE(out.text.find("is damaged or not ours; starting from power-on defaults"),
                  std::string::npos);
        // 15 and not 7, even for the text that is the good file plus one line: a damaged file is
        // dropped whole.
        EXPECT_NE(out.text.find("  Master Volume    15  15\n"), std::string::npos);
        // Replaced by a good one: the next run has nothing to report.
        Output next = Launch("--no-cd --state=" + path + " /c:1");
        EXPECT_EQ(next.text.find("damaged"), std::string::npos);
    }
}

TEST(MachineState, RoundTripsAndRejectsForeignText) {
    SimPowerOn(MachineConfig{});
    SimSetMixerRegister(0x28, 0xC3);
    std::string saved = SerializeMachineState();
    SimPowerOn(MachineConfig{});
    // Shows that the power-on cleared the register, so the C3h read below must come from the saved
    // text.
    EXPECT_EQ(SimMixerRegister(0x28), 0x00);
    EXPECT_TRUE(ApplyMachineState(saved));
    EXPECT_EQ(SimMixerRegister(0x28), 0xC3);
    // Differs from both the power-on value 00h and the saved C3h, so either a reset or a partial
    // load would show.
    SimSetMixerRegister(0x28, 0x11);
    EXPECT_FALSE(ApplyMachineState("tavlin-machine-state 1\nmixer 00\ncheck 00000000\n"));
    EXPECT_EQ(SimMixerRegister(0x28), 0x11); // nothing half-loaded
}

TEST(ScreenColours, FollowTheDacAndAttributeController) {
    SimPowerOn(MachineConfig{});
    SimSetTextByte(0, 'A');
    SimSetTextByte(1, 0x1E); // yellow on blue
    // Text memory holds the character at the even byte and its attribute at the odd one. DAC
    // levels run from 0 to 63 and are scaled to 255: 21 becomes 85 and 42 becomes 170.
    std::string colour = DumpTextRows(1, 1, ColourMode::TrueColour);
    EXPECT_EQ(colour, "\x1b[38;2;255;255;85m\x1b[48;2;0;0;170mA\x1b[0m\n");
    SimSetDacEntry(0x3E, 63, 0, 0); // the DAC entry yellow maps to, now red
    EXPECT_EQ(DumpTextRows(1, 1, ColourMode::TrueColour),
              "\x1b[38;2;255;0;0m\x1b[48;2;0;0;170mA\x1b[0m\n");
    // 196 is full red in the 256-colour cube, 16 + 5 * 36. Blue 170 lies nearest to the cube's
    // level 175, which is 16 + 3 = 19.
    EXPECT_EQ(DumpTextRows(1, 1, ColourMode::Colour256), "\x1b[38;5;196m\x1b[48;5;19mA\x1b[0m\n");
    EXPECT_EQ(DumpTextRows(1, 1, ColourMode::None), "A\n");
}

TEST(ScreenColours, BlankCellsOnAColouredBackgroundStay) {
    SimPowerOn(MachineConfig{});
    SimSetTextByte(0, 'A');
    SimSetTextByte(2, ' ');
    SimSetTextByte(3, 0x40);
    // Without colour the second cell is a plain trailing blank and is trimmed; with colour, its
    // red background has to keep it.
    EXPECT_EQ(DumpTextRows(1, 1, ColourMode::None), "A\n");
    std::string colour = DumpTextRows(1, 1, ColourMode::TrueColour);
    EXPECT_NE(colour.find("\x1b[48;2;170;0;0m "), std::string::npos);
}

} // namespace
