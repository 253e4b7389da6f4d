// The launcher's CD options and the drives kept in the machine's state.
#include "host/files/cd_image.h"
#include "host/launcher/machine_state.h"
#include "host/launcher/options.h"
#include "host/launcher/run.h"
#include "host/sim/cd_disc.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The simulated clock counts microseconds; a playing disc moves 75 sectors in each second of it.
const uint64_t Second = 1000000;

// Gives each test its own directory, named after the test. The state file lives there too, so
// successive Run calls within a test act as successive runs of one machine.
class LauncherCdTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              (std::string("tavlin-launcher-cd-") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since an old state file would be
        // loaded by the first Run.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A two-track image: 10 s and 20 s.
    std::string WriteImage() {
        std::ofstream(dir / "two.cue") << "FILE \"two.bin\" BINARY\n"
                                          "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                          "  TRACK 02 AUDIO\n    INDEX 01 00:10:00\n";
        // 30 seconds of 75 sectors of 2352 bytes make 2250 sectors. The second track starts at 10
        // s and takes the remaining 20 s. The temporary stream closes at the end of the statement,
        // so the file is complete before it is read.
        std::ofstream(dir / "two.bin", std::ios::binary) << std::string(30 * 75 * 2352, '\0');
        return (dir / "two.cue").string();
    }

    // Only parses the options, without starting a program. The argv pointers refer to the strings
    // in args, which live until the call returns.
    LaunchOptions Options(std::vector<std::string> args) {
        std::vector<const char*> argv = {"tavlin"};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        return ParseLaunchOptions(static_cast<int>(argv.size()), argv.data());
    }

    int Run(std::vector<std::string> args, void (*entry)()) {
        // The state option must go in before argv is built, because inserting can move the strings
        // and leave earlier pointers dangling.
        args.insert(args.begin(), "--state=" + (dir / "machine.state").string());
        std::vector<const char*> argv = {"tavlin"};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        return RunLauncher(static_cast<int>(argv.size()), argv.data(), "tavlin", entry);
    }
};

TEST_F(LauncherCdTest, DiscOptions) {
    LaunchOptions plain = Options({});
    // Without a disc option the machine still gets the default twelve-track disc, so discChosen is
    // what tells that default from a requested disc.
    EXPECT_FALSE(plain.discChosen);
    ASSERT_EQ(plain.machine.cdDiscs.size(), 1u);
    EXPECT_EQ(plain.machine.cdDiscs[0].tracks.size(), 12u);

    LaunchOptions none = Options({"--no-disc"});
    EXPECT_TRUE(none.discChosen);
    EXPECT_TRUE(none.machine.cdDiscs.empty());

    LaunchOptions image = Options({"--cd-image=" + WriteImage(), "#p"});
    EXPECT_EQ(image.error, "");
    ASSERT_EQ(image.machine.cdDiscs.size(), 1u);
    EXPECT_EQ(image.machine.cdDiscs[0].tracks.size(), 2u);
    // The lead-out follows from the length of the BIN file: 30 s at 75 sectors a second.
    EXPECT_EQ(image.machine.cdDiscs[0].leadOut, 2250u);
    EXPECT_EQ(image.machine.commandTail, " #p");
}

TEST_F(LauncherCdTest, MscdexVersionOption) {
    // The major number is in the high byte and the minor in the low one, so 0x0215 is 2.21. The
    // minor part is read as a plain number: 2.5 and 2.05 both give 0x0205, and 2.23 gives 0x0217.
    EXPECT_EQ(Options({}).machine.mscdexVersion, 0x0215);
    const struct {
        const char* value;
        uint16_t version; // 0: refused
    } cases[] = {
        {"2.23", 0x0217}, {"2.5", 0x0205}, {"2.05", 0x0205}, {"10.0", 0x0A00}, {"255.255", 0xFFFF},
        {"2", 0},         {".23", 0},      {"2.", 0},        {"2.2.3", 0},     {"2.256", 0},
        {"256.0", 0},     {"2.x", 0},      {"-2.1", 0},      {"", 0},          {"1234.1", 0},
    };
    for (const auto& c : cases) {
        LaunchOptions o = Options({std::string("--mscdex-version=") + c.value});
        if (c.version == 0) {
            EXPECT_EQ(o.error, std::string("bad option --mscdex-version=") + c.value);
        } else {
            EXPECT_EQ(o.error, "") << c.value;
            EXPECT_EQ(o.machine.mscdexVersion, c.version) << c.value;
        }
    }
}

TEST_F(LauncherCdTest, BadImagesStopTheLaunchWithTheReason) {
    std::string missing = (dir / "missing.cue").string();
    EXPECT_EQ(Options({"--cd-image=" + missing}).error,
              "CUE sheet " + missing + ": cannot open it");
    EXPECT_EQ(Options({"--cd-image="}).error, "bad option --cd-image=");
    EXPECT_EQ(Options({"--cd-image"}).error, "bad option --cd-image");
    std::string cue = WriteImage();
    // The sheet itself stays readable, so the error has to name both the sheet and the BIN file it
    // refers to.
    std::filesystem::remove(dir / "two.bin");
    EXPECT_EQ(Options({"--cd-image=" + cue}).error, "CUE sheet " + cue + ": cannot read BIN file " +
                                                        (dir / "two.bin").string() +
                                                        ": no such file");
    // The same option error through the whole launcher ends with exit code 2.
    EXPECT_EQ(Run({"--cd-image=" + cue}, [] {}), 2);
}

TEST_F(LauncherCdTest, StateKeepsADrivePlayingFromWhereTheRunLeftIt) {
    SimPowerOn(MachineConfig{});
    ASSERT_TRUE(SimCdSetDrive('D', {SimDefaultAudioDisc(), false, CdAudio::Playing, 1000, 5500}));
    // Two seconds move the head by 150 sectors, so the state is written at 1000 + 150 = 1150.
    SimAdvance(2 * Second);
    std::string text = SerializeMachineState();

    SimPowerOn(MachineConfig{});
    SimAdvance(500 * Second); // the new run's clock has nothing to do with the old one
    ASSERT_TRUE(ApplyMachineState(text));
    CdDriveState d = SimCdDrive('D');
    EXPECT_EQ(d.audio, CdAudio::Playing);
    EXPECT_EQ(d.position, 1150u);
    EXPECT_EQ(d.end, 5500u);
    // Play goes on from the moment the state was applied: one more second gives 1150 + 75 = 1225.
    SimAdvance(Second);
    EXPECT_EQ(SimCdDrive('D').position, 1225u);
}

TEST_F(LauncherCdTest, StateKeepsTrayPauseAndDisc) {
    MachineConfig two;
    two.cdDrives = "DE";
    SimPowerOn(two);
    // Each track holds the start of its pause, its own start and whether it is data. The second
    // one pauses from sector 300 and starts at 450; the disc ends at 900.
    CdDisc small{{{0, 0, true}, {300, 450, false}}, 900};
    ASSERT_TRUE(SimCdSetDrive('D', {small, false, CdAudio::Paused, 500, 800}));
    ASSERT_TRUE(SimCdSetDrive('E', {CdDisc{}, true, CdAudio::Stopped, 0, 0}));
    std::string text = SerializeMachineState();
    // Drives are separated by semicolons. Each gives its letter, tray, audio state, position, end,
    // lead-out and tracks, which are joined by a plus sign; a drive without a disc has a dash for
    // its tracks.
    EXPECT_NE(text.find("\ncd D,0,2,500,800,900,0/0/d+300/450/a;E,1,0,0,0,0,-\n"),
              std::string::npos)
        << text;

    SimPowerOn(two);
    ASSERT_TRUE(ApplyMachineState(text));
    EXPECT_EQ(SimCdDrive('D'), (CdDriveState{small, false, CdAudio::Paused, 500, 800}));
    EXPECT_EQ(SimCdDrive('E'), (CdDriveState{CdDisc{}, true, CdAudio::Stopped, 0, 0}));

    // A machine with fewer drives takes what it has.
    SimPowerOn(MachineConfig{});
    // The entry for drive E has no drive to go to here, yet the state is still accepted and D gets
    // its disc.
    ASSERT_TRUE(ApplyMachineState(text));
    EXPECT_EQ(SimCdDrive('D').disc, small);
}

// Replaces the cd line of a serialized state and signs it again.
std::string WithCdLine(const std::string& cd) {
    // This resets the simulated machine, so a caller must set up its own drives after calling this
    // function, not before.
    SimPowerOn(MachineConfig{});
    std::string text = SerializeMachineState();
    size_t at = text.find("\ncd ") + 4;
    size_t end = text.find('\n', at);
    // Keeps everything up to the cd value, puts in the new one, then takes the rest from that
    // line's newline up to the old check line.
    std::string body = text.substr(0, at) + cd + text.substr(end, text.rfind("check ") - end);
    // The check is a 32-bit FNV-1a hash over all the text before it. It has to match, or a refusal
    // could come from the check instead of from the cd line under test.
    uint32_t hash = 2166136261u;
    for (char c : body) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    char check[32];
    std::snprintf(check, sizeof check, "check %08x\n", hash);
    return body + check;
}

TEST_F(LauncherCdTest, DamagedCdLinesAreRefusedWhole) {
    const char* const lines[] = {
        "D,0,1,100,50,900,0/0/a",     // playing past its end
        "D,0,3,0,0,900,0/0/a",        // no such audio state
        "D,2,0,0,0,900,0/0/a",        // tray neither open nor closed
        "D,0,0,0,0,900,0/0/x",        // unknown track kind
        "D,0,0,0,0,900,10/0/a",       // pause after the start
        "D,0,0,0,0,900",              // fields missing
        "D,0,0,-1,0,900,0/0/a",       // not a number
        "D,0,0,0,0,9999999999,0/0/a", // too many digits
        "DD,0,0,0,0,900,0/0/a",       // not a letter
        "D,0,0,0,0,900,0/0/a;",       // an empty drive entry
    };
    for (const char* line : lines) {
        std::string text = WithCdLine(line);
        SimPowerOn(MachineConfig{});
        // Position 7 is a marker: if it is still there after the refusal, the bad line did not
        // change the drive's position.
        ASSERT_TRUE(SimCdSetDrive('D', {SimDefaultAudioDisc(), false, CdAudio::Paused, 7, 9}));
        EXPECT_FALSE(ApplyMachineState(text)) << line;
        EXPECT_EQ(SimCdDrive('D').position, 7u) << line << ": nothing half-loaded";
    }
    // A well-formed line made the same way is accepted, which shows that the refusals above are
    // not caused by the signing. An empty cd value is accepted as well.
    EXPECT_TRUE(ApplyMachineState(WithCdLine("D,0,0,10,0,900,0/0/a")));
    EXPECT_EQ(SimCdDrive('D').disc.leadOut, 900u);
    EXPECT_TRUE(ApplyMachineState(WithCdLine("")));
}

TEST_F(LauncherCdTest, DiscOptionsOverrideTheKeptDiscButTheSameDiscPlaysOn) {
    // Run 1: the default disc starts playing and the run takes 3 s.
    ASSERT_EQ(Run({},
                  [] {
                      SimCdSetDrive('D', {SimDefaultAudioDisc(), false, CdAudio::Playing, 0, 4500});
                      // Three seconds of play from sector 0 end at 225, the position that run 2
                      // must find in the state file.
                      SimAdvance(3 * Second);
                  }),
              0);
    // Run 2, no disc option: still playing, from 0:03.
    Run({}, [] {});
    // The simulated machine stays as the run left it, so the drive can be examined after Run
    // returns.
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Playing);
    EXPECT_EQ(SimCdDrive('D').position, 225u);
    // Run 3: an image replaces the disc.
    std::string cue = WriteImage();
    Run({"--cd-image=" + cue}, [] {
        // The disc already in the drive is the image, so it is passed back unchanged and only the
        // play is set: from 100 to 2000, within its 2250 sectors.
        SimCdSetDrive('D', {SimCdDrive('D').disc, false, CdAudio::Playing, 100, 2000});
    });
    EXPECT_EQ(SimCdDrive('D').disc.leadOut, 2250u);
    // Run 4: the same image again keeps its play.
    Run({"--cd-image=" + cue}, [] {});
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Playing);
    // Naming the image again does not count as a change of disc, so the position is still 100 and
    // not back at the start.
    EXPECT_EQ(SimCdDrive('D').position, 100u);
    // Run 5 empties the drive, and run 6 finds it still empty.
    Run({"--no-disc"}, [] {});
    EXPECT_TRUE(SimCdDrive('D').disc.tracks.empty());
    Run({}, [] {});
    // The empty drive is remembered: without a disc option the default disc does not come back.
    // The tray is closed, so no disc is not the same as an open tray.
    EXPECT_TRUE(SimCdDrive('D').disc.tracks.empty());
    EXPECT_FALSE(SimCdDrive('D').trayOpen);
}

} // namespace
