// What the simulated card plays, as --audio=FILE.wav records it: the
// volume law, balance, muted sources, the SB16's output switches, the
// speaker's tones, the ADC hearing the CD, and bad input; and the
// terminal's bell for beeps nobody hears.
#include "host/audio/audio_pump.h"
#include "host/files/cd_image.h"
#include "host/sim/adc_input.h"
#include "host/sim/analog_mixer.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/interrupts.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/speaker.h"
#include "tests/scripted/recording.h"
#include "tests/scripted/tavlin_launch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int ToneAmplitude = 16000;   // the test disc's 1 kHz tone
const int SpeakerAmplitude = 6554; // the speaker's fixed level, 0.2 of full scale

// mkdtemp writes the chosen name back into the array it is given, so pattern has to be a writable
// local array and not a string literal. The returned pointer refers to that array and is copied
// into the std::string before the array goes out of scope.
std::string TempDir() {
    char pattern[] = "/tmp/tavlin-sound-XXXXXX";
    return mkdtemp(pattern);
}

// The leading :: is needed: inside this namespace a plain WriteToneDisc finds this two-argument
// version first and hides the global one, so the three-argument call would not compile.
std::string WriteToneDisc(const std::string& dir, int seconds) {
    return ::WriteToneDisc(dir, seconds, ToneAmplitude);
}

// A run as a user makes it, with no machine state kept between the cases.
LaunchOutput Tavlin(const std::string& arguments) {
    return Launch("--state=none " + arguments);
}

// The directory and the disc are made once per test suite, not per test. Each fixture derived from
// this one is a suite of its own, so SetUpTestSuite runs again for it and reassigns the same
// static strings. Files made by one test stay for the next in the suite, so a test that needs a
// name to be free must remove it first.
class SoundRecording : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = TempDir();
        cue = WriteToneDisc(dir, 3);
    }
    static void TearDownTestSuite() { std::system(("rm -rf " + dir).c_str()); }
    static std::string dir, cue;
};
std::string SoundRecording::dir, SoundRecording::cue;

struct LevelCase {
    const char* name;
    const char* options;    // launcher options
    const char* keys;       // before the CD plays
    const char* tail;       // DOS parameters
    double leftDb, rightDb; // expected gain; below -200: silence
};

// Any value below -200 would do: Expected turns it into a peak of exactly 0 instead of computing a
// tiny gain.
const double Silent = -1000;

// One step is 4 dB, counted down from 15, and the steps of the two controls add up: /c:9 /v:12 is
// 6 + 3 steps, so -36 dB. Level 0 is no further step but silence, which is why /c:1 still gives 14
// x 4 = 56 dB down and /c:0 nothing. Three Left keys take the right side down 3 x 2 steps, 24 dB.
const LevelCase LevelCases[] = {
    {"full", "", "", "/c:15 /v:15 /i", 0, 0},
    {"cd_step_down_3", "", "", "/c:12 /v:15 /i", -12, -12},
    {"master_step_down_5", "", "", "/c:15 /v:10 /i", -20, -20},
    {"both_add", "", "", "/c:9 /v:12 /i", -36, -36},
    {"cd_lowest", "", "", "/c:1 /v:15 /i", -56, -56},
    {"cd_muted", "", "", "/c:0 /v:15 /i", Silent, Silent},
    {"master_muted", "", "", "/c:15 /v:0 /i", Silent, Silent},
    // Balance: each Left lowers the right side two steps, each Right the left.
    {"balance_left", "", "Left Left Left", "/c:15 /v:15 /i", 0, -24},
    {"balance_right", "", "Right Right", "/c:15 /v:15 /i", -16, 0},
    // SB16 output switches, from 1Fh: 1Dh leaves the CD's right off, 20h everything.
    {"sb16_all_on", "--card-model=sb16", "", "/c:15 /v:15 /i", 0, 0},
    {"sb16_cd_right_off", "--card-model=sb16", "Shift+F6 Shift+F6", "/c:15 /v:15 /i", 0, Silent},
    {"sb16_all_off", "--card-model=sb16", "F6", "/c:15 /v:15 /i", Silent, Silent},
    {"sbpro_has_no_switches", "", "F6", "/c:15 /v:15 /i", 0, 0},
};

class CdLevels : public SoundRecording, public ::testing::WithParamInterface<LevelCase> {};

// 20 dB is a factor of ten in amplitude. For -12 dB this gives 16000 x 10^-0.6 = 4019, for -56 dB
// it gives 25.
int Expected(double db) {
    return db < -200 ? 0 : static_cast<int>(std::lround(ToneAmplitude * std::pow(10.0, db / 20)));
}

TEST_P(CdLevels, FollowTheVolumeLaw) {
    const LevelCase& c = GetParam();
    std::string wav = dir + "/" + c.name + ".wav";
    // The case's own keys come before P, so the balance or switches are already set when the disc
    // starts and the measured window holds one steady level.
    LaunchOutput run = Tavlin(std::string(c.options) + " --cd-image=" + cue + " --audio=" + wav +
                              " --keys=\"" + c.keys + " P wait:1500 Esc\" " + c.tail);
    ASSERT_EQ(run.exitCode, 0) << run.text;
    Recording r = ReadRecording(wav);
    ASSERT_TRUE(r.ok);
    ASSERT_GE(r.left.size(), 44100u * 3 / 2); // the whole run, in program time
    size_t from = 44100 / 2, to = 44100;      // well inside the play
    int left = Peak(r.left, from, to), right = Peak(r.right, from, to);
    // The tolerance is one percent in whole numbers plus 2: 4019 may be off by 42, while the 25 of
    // the lowest level may be off by 2 only, as 25 / 100 is 0.
    EXPECT_NEAR(left, Expected(c.leftDb), Expected(c.leftDb) / 100 + 2);
    EXPECT_NEAR(right, Expected(c.rightDb), Expected(c.rightDb) / 100 + 2);
    // A silent side has no crossings to count, so the pitch is checked only when the left side
    // sounds.
    if (left > 0) {
        EXPECT_NEAR(CrossingRate(r.left, from, to, r.rate), 1000, 5);
    }
}

// The name field becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores. The test also uses it for its WAV file, which keeps the recordings of the cases
// apart.
INSTANTIATE_TEST_SUITE_P(Table, CdLevels, ::testing::ValuesIn(LevelCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SoundRecording, TheBuiltInDiscPlaysAQuietToneAndNothingBeforeThePlay) {
    std::string wav = dir + "/builtin.wav";
    LaunchOutput run =
        Tavlin("--audio=" + wav + " --keys=\"wait:300 P wait:1000 Esc\" /c:15 /v:15 /i");
    ASSERT_EQ(run.exitCode, 0) << run.text;
    Recording r = ReadRecording(wav);
    ASSERT_TRUE(r.ok);
    // The first quarter second lies inside the 300 ms wait before P, so a single nonzero sample
    // here would be sound from a disc that is not playing yet.
    EXPECT_EQ(Peak(r.left, 0, 44100 / 4), 0);
    // -20 dB is a tenth of full scale: 32768 / 10 = 3277. The window starts at 500 ms, after the
    // 300 ms wait and the start of the play.
    EXPECT_NEAR(Peak(r.left, 44100 / 2, 44100), 3277, 40);               // -20 dB
    EXPECT_NEAR(CrossingRate(r.left, 44100 / 2, 44100, r.rate), 220, 3); // track 1
}

TEST_F(SoundRecording, LineInCarriesTheTestSignalWhenItsLevelIsUp) {
    // Both rounds record to the same path, the second replacing the first, so each recording has
    // to be read and judged before the next launch.
    for (const char* level : {"/l:0", "/l:15"}) {
        std::string wav = dir + "/line.wav";
        LaunchOutput run =
            Tavlin("--audio=" + wav + " --keys=\"wait:1000 Esc\" /v:15 " + level + " /i");
        ASSERT_EQ(run.exitCode, 0) << run.text;
        Recording r = ReadRecording(wav);
        ASSERT_TRUE(r.ok);
        int peak = Peak(r.left, 0, r.left.size());
        if (std::string(level) == "/l:0") {
            EXPECT_EQ(peak, 0);
        } else {
            EXPECT_GT(peak, 3000);
        }
    }
}

TEST_F(SoundRecording, TheErrorBeepIsLoggedAndHeardAtItsFrequency) {
    std::string wav = dir + "/beep.wav", log = dir + "/beep.log";
    // Master at 0: the speaker is not behind the card's mixer.
    LaunchOutput run = Tavlin("--audio=" + wav + " --speaker-log=" + log + " /v:0 /zz");
    ASSERT_EQ(run.exitCode, 0) << run.text;
    std::ifstream in(log);
    unsigned long start = 0, frequency = 0, duration = 0;
    ASSERT_TRUE(in >> start >> frequency >> duration);
    EXPECT_EQ(frequency, 49u);
    EXPECT_EQ(duration, 99u);
    std::string rest;
    // The log holds three numbers for a tone, so a further word that can be read would mean a
    // second tone.
    EXPECT_FALSE(in >> rest); // one tone
    Recording r = ReadRecording(wav);
    ASSERT_TRUE(r.ok);
    auto [first, last] = SoundingSpan(r.left);
    // The log counts in milliseconds and the recording in frames; at 44100 Hz there are 44.1
    // frames to a millisecond. Comparing the two ties the log and the WAV to the same program
    // clock.
    EXPECT_NEAR(static_cast<double>(first) / 44.1, static_cast<double>(start), 1.0);
    EXPECT_NEAR(static_cast<double>(last - first) / 44.1, 99, 1.0);
    EXPECT_EQ(Peak(r.left, first, last), SpeakerAmplitude);
}

TEST_F(SoundRecording, KeyRunsRecordTheSameEveryTime) {
    std::string a = dir + "/a.wav", b = dir + "/b.wav";
    std::string common =
        " --cd-image=" + cue + " --keys=\"P wait:700 D D Left wait:300 Esc\" /c:9 /i";
    ASSERT_EQ(Tavlin("--audio=" + a + common).exitCode, 0);
    ASSERT_EQ(Tavlin("--audio=" + b + common).exitCode, 0);
    Recording ra = ReadRecording(a), rb = ReadRecording(b);
    ASSERT_TRUE(ra.ok);
    // Two silent recordings would also be equal, so the comparison below means something only once
    // sound is known to be there.
    EXPECT_GT(Peak(ra.left, 0, ra.left.size()), 0);
    EXPECT_EQ(ra.left, rb.left);
    EXPECT_EQ(ra.right, rb.right);
}

TEST_F(SoundRecording, BadOutputsAndInputsGiveOneLine) {
    std::string target = dir + "/target", link = dir + "/link.wav";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the program is launched.
    std::ofstream(target) << "keep";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    LaunchOutput linked = Tavlin("--audio=" + link + " /v:3");
    // An output that cannot be written costs only the recording and the run still ends with 0. An
    // input that cannot be used, further down, is a bad option and ends it with 2.
    EXPECT_EQ(linked.exitCode, 0);
    EXPECT_NE(linked.text.find("cannot write " + link), std::string::npos) << linked.text;
    std::ifstream kept(target);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");

    // A WAV of 32-bit float samples is not one the inputs take.
    std::string odd = dir + "/float.wav";
    std::ofstream f(odd, std::ios::binary);
    const unsigned char header[] = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                                    'f',  'm',  't', ' ', 16,   0,    0, 0, 3,   0,   1,   0,
                                    0x44, 0xAC, 0,   0,   0x10, 0xB1, 2, 0, 4,   0,   32,  0,
                                    'd',  'a',  't', 'a', 4,    0,    0, 0, 0,   0,   0,   0};
    f.write(reinterpret_cast<const char*>(header), sizeof header);
    f.close();
    LaunchOutput bad = Tavlin("--input=" + odd + " /v:3");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.text.find("bad option --input=" + odd + ": "), std::string::npos) << bad.text;
    // Exactly one line break means that the reason is the whole output, with no usage text or
    // second message after it.
    EXPECT_EQ(std::count(bad.text.begin(), bad.text.end(), '\n'), 1) << bad.text;
}

// Outputs go into a new file renamed into place: another name of the old
// file keeps what it held; what is no regular file is named and left alone.
TEST_F(SoundRecording, OutputsNeverWriteThroughAnotherName) {
    for (const char* option : {"--audio=", "--speaker-log="}) {
        std::string other = dir + "/other", out = dir + "/out";
        // link() fails when the new name exists, and the first round leaves its recording under
        // this name.
        std::remove(out.c_str());
        std::ofstream(other) << "keep";
        // After this both names lead to the same file on disk. Opening out and truncating it would
        // therefore empty other as well, which the check for "keep" would show.
        ASSERT_EQ(link(other.c_str(), out.c_str()), 0);
        LaunchOutput run = Tavlin(option + out + " --keys=\"wait:100 Esc\" /i");
        EXPECT_EQ(run.exitCode, 0) << run.text;
        std::ifstream kept(other);
        std::string text;
        kept >> text;
        EXPECT_EQ(text, "keep") << option;
        struct stat info;
        ASSERT_EQ(stat(out.c_str(), &info), 0);
        // A link count of 1 shows that out is now a file of its own. Had the old file been written
        // in place, it would still have two names and a count of 2.
        EXPECT_EQ(info.st_nlink, 1u) << option;
        std::remove(other.c_str());
    }
}

TEST_F(SoundRecording, AnOutputThatIsNoRegularFileIsNamed) {
    std::string fifo = dir + "/fifo.wav", link = dir + "/link.log";
    std::remove(fifo.c_str());
    std::remove(link.c_str());
    // Opening a FIFO for writing normally blocks until someone reads from it. Nobody does here, so
    // a program that opened it without looking first would hang this test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The link leads to the FIFO, yet the expected message calls it a symbolic link: the name
    // itself has to be examined, not what it points to.
    ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
    const struct {
        std::string option, path, kind, after;
    } cases[] = {
        {"--audio=", fifo, "a FIFO, not a regular file", "; nothing is recorded"},
        {"--speaker-log=", link, "a symbolic link, not a regular file", ""},
    };
    for (const auto& c : cases) {
        LaunchOutput run = Tavlin(c.option + c.path + " /v:3");
        EXPECT_EQ(run.exitCode, 0);
        // Searching backwards from position 0 can match only at the start of the text, so this
        // demands that the message comes first in the output; more text may follow it.
        EXPECT_EQ(run.text.rfind("tavlin: cannot write " + c.path + ": it is " + c.kind +
                                     "; name a new file or a regular file to replace" + c.after +
                                     "\n",
                                 0),
                  0u)
            << run.text;
    }
}

// The loader's own reason is kept: a missing library, a broken one and one
// that could not be mapped (a memory limit) call for different remedies.
TEST_F(SoundRecording, ASoundLibraryThatCannotBeLoadedIsNamedWithTheReason) {
    std::string folder = dir + "/broken-sdl";
    std::filesystem::create_directories(folder);
    // An empty file is enough: the dynamic loader looks in LD_LIBRARY_PATH before the system's
    // folders, finds this one and rejects it as too short, whether or not a real library is
    // installed.
    std::ofstream(folder + "/libSDL2-2.0.so.0") << "";
    // This goes to Launch directly, not through Tavlin, because the variable has to stand before
    // the binary on the command line.
    LaunchOutput run = Launch("--state=none --cd-image=" + cue +
                                  " --audio=auto --keys=\"P wait:500 Esc\" /c:15 /i",
                              "LD_LIBRARY_PATH=" + folder);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(
        run.text.find("tavlin: cannot load libSDL2-2.0.so.0 (Debian: libsdl2-2.0-0): " + folder +
                      "/libSDL2-2.0.so.0: file too short; the run goes on "
                      "silently\n"),
        std::string::npos)
        << run.text;
}

// --- In the simulated PC itself ------------------------------------------------------

// Records a stretch of program time through the WAV output.
Recording RecordWhile(const std::string& path, const std::function<void()>& play) {
    std::string error;
    AudioPumpStart(OpenWavOutput(path, false, error));
    // play moves the simulated clock itself with SimAdvance, so the length of the recording
    // follows from program time and not from how long the test takes.
    play();
    // The output has to be finished before the file is read back, so everything that is to be
    // heard must happen inside play.
    AudioPumpFinish();
    return ReadRecording(path);
}

struct ToneCase {
    uint16_t hz;
    uint32_t ms;
};

class SpeakerTones : public SoundRecording, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(SpeakerTones, AreSquareWavesOfTheirFrequencyAndLength) {
    ToneCase c = GetParam();
    SimPowerOn(MachineConfig{});
    Recording r = RecordWhile(dir + "/speaker.wav", [&] {
        // SimAdvance counts in microseconds. These 20 ms of silence put the tone's start at frame
        // 882 (20 x 44.1), which shows that the speaker starts when it is told to and not at the
        // start of the recording.
        SimAdvance(20000);
        SimSpeakerOn(c.hz);
        SimAdvance(c.ms * 1000ull);
        SimSpeakerOff();
        SimAdvance(20000);
    });
    ASSERT_TRUE(r.ok);
    auto [first, last] = SoundingSpan(r.left);
    EXPECT_NEAR(static_cast<double>(first), 20 * 44.1, 1.5);
    EXPECT_NEAR(static_cast<double>(last - first) / 44.1, c.ms, 0.1);
    // The rate comes from counting, and a count that is one cycle off shifts it by 1000 / ms Hz.
    // At 49 Hz only about five cycles fit into 99 ms, so the allowance is 0.98 + 10.1 Hz; at 3000
    // Hz for 50 ms it is 60 + 20 Hz.
    EXPECT_NEAR(CrossingRate(r.left, first, last, r.rate), c.hz, c.hz * 0.02 + 1000.0 / c.ms);
    EXPECT_EQ(Peak(r.left, first, last), SpeakerAmplitude);
    EXPECT_EQ(r.left, r.right);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeakerTones,
                         ::testing::Values(ToneCase{49, 99}, ToneCase{99, 99}, ToneCase{50, 200},
                                           ToneCase{100, 150}, ToneCase{200, 100},
                                           ToneCase{500, 99}, ToneCase{1000, 250},
                                           ToneCase{3000, 50}),
                         [](const auto& p) {
                             return std::to_string(p.param.hz) + "Hz_" +
                                    std::to_string(p.param.ms) + "ms";
                         });

// Builds the disc description in memory: one audio track of 3 seconds at 75 sectors each. The cue
// path only supplies a name, its last four characters being replaced by .bin, so neither file has
// to exist; tests of missing or broken BINs rely on that. The extent's sectors and the lead-out
// must agree. Silence as the input leaves the CD as the one source the ADC tests can pick up.
MachineConfig WithToneImage(const std::string& cuePath, SimCardModel model) {
    MachineConfig config;
    auto image = std::make_shared<CdImage>();
    CdImageExtent extent;
    extent.sectors = 3 * 75;
    extent.path = cuePath.substr(0, cuePath.size() - 4) + ".bin";
    extent.audio = true;
    image->extents = {extent};
    image->disc.tracks = {CdTrack{0, 0, false}};
    image->disc.leadOut = 3 * 75;
    config.cdDiscs = {image->disc};
    config.cdImages = {image};
    config.cardModel = model;
    config.input = SimInputKind::Silence;
    return config;
}

// Starts the play by editing the drive's state, with no driver request. The current state is read
// first and written back changed, so the disc and the other fields stay as they were. The function
// returns void because ASSERT_TRUE needs that; a failure leaves only this function, not the
// calling test.
void PlayDrive() {
    CdDriveState playing = SimCdDrive('D');
    playing.audio = CdAudio::Playing;
    playing.position = 0;
    playing.end = playing.disc.leadOut;
    ASSERT_TRUE(SimCdSetDrive('D', playing));
}

// The drive's door command (IOCTL output, eject) as MSCDEX passes it on.
void OpenTheDoor() {
    // Being static, both buffers keep their addresses after the return, so the far address in the
    // packet stays valid. They also keep their old contents, hence the clearing at each call.
    static uint8_t packet[0x1A], block[1];
    std::memset(packet, 0, sizeof packet);
    packet[0] = sizeof packet;
    packet[2] = 0x0C;
    block[0] = 0x00;
    // The address goes into bytes 14 to 17 lowest byte first, as DOS expects a far pointer:
    // 12345678h is stored as 78 56 34 12. Byte 18 then holds the length of the control block, a
    // single byte.
    uint32_t far = SimFarAddressOf(block);
    for (int i = 0; i < 4; ++i)
        packet[14 + i] = static_cast<uint8_t>(far >> (8 * i));
    packet[18] = 1;
    // MSCDEX counts drives from A as 0, so D is passed as 3.
    SimMultiplex r{0x1510, 0, 'D' - 'A', 0};
    SimMultiplexCall(r, packet);
    // Bytes 3 and 4 are the request's status word. 0100h is the done bit alone, with neither the
    // error nor the busy bit set.
    ASSERT_EQ(packet[3] | packet[4] << 8, 0x0100);
}

// A drive stops playing when the door command comes, not when the tray
// is out 1.2 s later.
TEST_F(SoundRecording, TheDiscFallsSilentWhenTheDoorOpens) {
    std::string wav = dir + "/tray.wav";
    SimPowerOn(WithToneImage(cue, SimCardModel::SbPro));
    std::string error;
    AudioPumpStart(OpenWavOutput(wav, false, error));
    ASSERT_EQ(error, "");
    // Registers 22h and 28h are the SB Pro's master and CD volumes, with the left side in the high
    // half and the right in the low, so FFh puts both sides at the top.
    SimSetMixerRegister(0x22, 0xFF);
    SimSetMixerRegister(0x28, 0xFF);
    PlayDrive();
    SimAdvance(500000);
    // Turns microseconds of program time into a frame number: 500000 µs is frame 22050 at 44100
    // Hz. It has to be taken before OpenTheDoor, because that call itself uses up program time.
    size_t door = static_cast<size_t>(SimNow() * SimAudioRate / 1000000);
    OpenTheDoor();
    EXPECT_TRUE(SimCdDrive('D').trayOpen);
    SimAdvance(300000);
    AudioPumpFinish();
    Recording r = ReadRecording(wav);
    ASSERT_TRUE(r.ok);
    // The advance after the door adds only 0.3 s, or 13230 frames. The full second asserted here
    // is there because time also passes inside the door command, and the silence check below has
    // to cover that stretch.
    ASSERT_GT(r.left.size(), door + 44100);
    // 441 frames are 10 ms, so this looks from 100 to 60 ms before the command and shows that the
    // disc was at full level until then.
    EXPECT_GT(Peak(r.left, door - 441 * 10, door - 441 * 6), ToneAmplitude * 99 / 100);
    EXPECT_EQ(Peak(r.left, door + 441 * 2, r.left.size()), 0) << "20 ms after the door command";
}

// A source set to silence fades out over the ramp (5 ms, 220 frames) in
// the recording: it is still read while its gain falls.
TEST_F(SoundRecording, ASourceMutedFadesOutInTheRecording) {
    SimPowerOn(WithToneImage(cue, SimCardModel::SbPro));
    Recording r = RecordWhile(dir + "/fade.wav", [] {
        SimSetMixerRegister(0x22, 0xFF);
        SimSetMixerRegister(0x28, 0xFF);
        PlayDrive();
        SimAdvance(300000);
        SimSetMixerRegister(0x28, 0x00);
        SimAdvance(100000);
    });
    ASSERT_TRUE(r.ok);
    auto [first, last] = SoundingSpan(r.left);
    ASSERT_GT(last, first + 44100 / 4);
    // The sound must stop more than 50 ms before the recording does; otherwise its last frame
    // would only mark the end of the file and the checks below would not be looking at a fade.
    ASSERT_LT(last, r.left.size() - 44100 / 20) << "the level change silenced it";
    // 1 kHz: a period is 44 frames.
    EXPECT_GT(Peak(r.left, last - 220, last - 176), ToneAmplitude * 3 / 4);
    // Over an even ramp of 220 frames the last 44 fall from a fifth of the gain to nothing, at
    // most 3200 of 16000 and so below the limit of 4000. A sudden cut would leave this last period
    // at full height and fail here, while the check above it would still pass.
    EXPECT_LT(Peak(r.left, last - 44, last), ToneAmplitude / 4);
}

// A recording reads only the sources it hears: a disc whose BIN is gone
// is reported only once the CD's level is up, not while it is muted.
TEST_F(SoundRecording, AMutedCdReadsNoBin) {
    std::vector<std::string> warnings;
    SimSetAudioWarning([&](const std::string& message) { warnings.push_back(message); });
    SimPowerOn(WithToneImage(dir + "/gone.cue", SimCardModel::SbPro));
    std::string error;
    AudioPumpStart(OpenWavOutput(dir + "/muted.wav", false, error));
    ASSERT_EQ(error, "");
    SimSetMixerRegister(0x22, 0xFF);
    SimSetMixerRegister(0x28, 0x00);
    PlayDrive();
    SimAdvance(500000);
    // gtest evaluates the streamed message only when the check fails, so warnings[0] is not
    // touched while the list is empty.
    EXPECT_TRUE(warnings.empty()) << warnings[0];
    SimSetMixerRegister(0x28, 0xFF);
    SimAdvance(100000);
    AudioPumpFinish();
    // The handler refers to the local list, so it has to be taken out before the test returns and
    // the list is gone.
    SimSetAudioWarning(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("cannot read BIN file " + dir + "/gone.bin: ", 0), 0u)
        << warnings[0];
}

// The lowest and highest of many ADC conversions, 37 µs apart.
std::pair<int, int> AdcRange() {
    int low = 255, high = 0;
    // 2000 conversions cover 74 ms, or 74 periods of the 1 kHz tone. As 37 µs does not divide a
    // period evenly, the samples fall at shifting points of the wave and come close to both peaks.
    for (int i = 0; i < 2000; ++i) {
        SimAdvance(37);
        int v = SimInputSample();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return {low, high};
}

struct AdcCase {
    const char* name;
    SimCardModel model;
    uint8_t reg, value; // the selecting register
    bool hearsCd;
};

class AdcSources : public SoundRecording, public ::testing::WithParamInterface<AdcCase> {};

TEST_P(AdcSources, SeeTheCdWhenItIsSelected) {
    const AdcCase& c = GetParam();
    SimPowerOn(WithToneImage(cue, c.model));
    PlayDrive();
    SimSetMixerRegister(c.reg, c.value);
    auto [low, high] = AdcRange();
    if (c.hearsCd) {
        // 16000 of 32768 is 62 steps either side of 127.
        EXPECT_NEAR(low, 127 - 62, 2);
        EXPECT_NEAR(high, 127 + 62, 2);
    } else {
        // Both ends at 127 mean that not one of the 2000 conversions left the middle value.
        EXPECT_EQ(low, 127);
        EXPECT_EQ(high, 127);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdcSources,
    ::testing::Values(AdcCase{"sbpro_cd", SimCardModel::SbPro, 0x0C, 0x02, true},
                      AdcCase{"sbpro_mic", SimCardModel::SbPro, 0x0C, 0x00, false},
                      AdcCase{"sbpro_line", SimCardModel::SbPro, 0x0C, 0x06, false},
                      AdcCase{"sb16_cd_left", SimCardModel::Sb16, 0x3D, 0x04, true},
                      AdcCase{"sb16_none", SimCardModel::Sb16, 0x3D, 0x00, false}),
    [](const auto& p) { return std::string(p.param.name); });

struct BrokenBin {
    const char* name;
    int keepBytes; // of the BIN; -1: no file there, -2: a FIFO
    const char* message;
};

class BrokenBins : public SoundRecording, public ::testing::WithParamInterface<BrokenBin> {};

TEST_P(BrokenBins, GiveOneLineAndSilence) {
    const BrokenBin& c = GetParam();
    std::string copy = dir + "/broken.cue";
    std::string bin = dir + "/broken.bin";
    // The cases share the directory, so the BIN of the previous one may still be there. It would
    // make mkfifo fail and would give the "missing" case a file to read.
    std::remove(bin.c_str());
    if (c.keepBytes == -2) {
        // Opening a FIFO for reading blocks until a writer comes, so a plain open would stop the
        // test here; the file's kind has to be found out first.
        ASSERT_EQ(mkfifo(bin.c_str(), 0600), 0); // as if put there while the disc plays
    }
    if (c.keepBytes >= 0) {
        std::ifstream in(dir + "/tone.bin", std::ios::binary);
        std::vector<char> bytes(static_cast<size_t>(c.keepBytes));
        in.read(bytes.data(), c.keepBytes);
        std::ofstream(bin, std::ios::binary).write(bytes.data(), c.keepBytes);
    }
    std::vector<std::string> warnings;
    SimSetAudioWarning([&](const std::string& m) { warnings.push_back(m); });
    SimPowerOn(WithToneImage(copy, SimCardModel::SbPro));
    SimSetMixerRegister(0x28, 0xFF);
    Recording r = RecordWhile(dir + "/broken.wav", [] {
        PlayDrive();
        // The disc claims 3 s, so after 2 s the drive is still playing in the part the BIN does
        // not have. That gives the reader many failed reads, of which only one may be reported.
        for (int i = 0; i < 100; ++i)
            SimAdvance(20000); // 2 s, past the end of what is left
    });
    SimSetAudioWarning(nullptr);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.message), std::string::npos) << warnings[0];
    // A frame is 4 bytes, two sides of 16 bits. The "ends_early" case keeps 88200 bytes, so 22050
    // frames or half a second; the negative markers and the empty file give 0. The 100 frames
    // added below leave about 2 ms for the sound to die away.
    size_t keptFrames = c.keepBytes > 0 ? static_cast<size_t>(c.keepBytes) / 4 : 0;
    EXPECT_EQ(Peak(r.left, keptFrames + 100, r.left.size()), 0);
    if (keptFrames > 0) {
        EXPECT_GT(Peak(r.left, 0, keptFrames), ToneAmplitude / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenBins,
                         ::testing::Values(BrokenBin{"ends_early", 44100 * 4 / 2, "ends early"},
                                           BrokenBin{"empty", 0, "ends early"},
                                           BrokenBin{"missing", -1, "cannot read BIN file"},
                                           BrokenBin{"fifo", -2,
                                                     "broken.bin: it is a FIFO, not a regular "
                                                     "file: the CD plays silence there"}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace

namespace {

// Everything a run writes to its terminal (a pseudo-terminal of the test's).
std::string InTerminal(const std::string& arguments) {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return "no pseudo-terminal";
    pid_t child = fork();
    if (child == 0) {
        // A process can take a terminal as its controlling one only as the leader of a session
        // that has none yet, so setsid has to come before TIOCSCTTY.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(master);
        setenv("TERM", "xterm", 1);
        execl("/bin/sh", "sh", "-c", (TAVLIN_BINARY " --state=none " + arguments).c_str(),
              static_cast<char*>(nullptr));
        // Reached only if the shell could not be started. _exit ends the child at once; returning
        // would let a second copy of the test program run on.
        _exit(127);
    }
    // The parent must give up its own copy of the slave side: while any copy is open, reading from
    // the master does not end, and the loop below would wait for ever.
    close(slave);
    std::string text;
    char buffer[4096];
    ssize_t n;
    // The output is read to its end before waitpid. The other way round, a child that filled the
    // terminal's buffer would block on writing while the parent waited for its exit.
    while ((n = read(master, buffer, sizeof buffer)) > 0) // EIO once the child is gone
        text.append(buffer, static_cast<size_t>(n));
    close(master);
    int status = 0;
    waitpid(child, &status, 0);
    return text;
}

TEST(TerminalBell, RingsForEachBeepWhenNothingIsHeard) {
    // Two bad parameters: two error beeps.
    std::string text = InTerminal("--audio=none /zz /yy");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\a'), 2) << text;
}

// In a terminal the clock follows real time and the front end starts at
// the first wait, which is the beep's delay: the start-up must not lengthen
// the beep, in the log or in what is heard.
TEST_F(SoundRecording, ABeepInATerminalLastsItsProgramTime) {
    std::string wav = dir + "/beep.wav", log = dir + "/beep.log";
    std::string text = InTerminal("--audio=" + wav + " --speaker-log=" + log + " /zz");
    EXPECT_NE(text.find("Error in parameter"), std::string::npos) << text;
    std::ifstream in(log);
    unsigned long start = 0, frequency = 0, duration = 0;
    ASSERT_TRUE(in >> start >> frequency >> duration) << text;
    EXPECT_EQ(frequency, 49u);
    EXPECT_EQ(duration, 99u);
    Recording r = ReadRecording(wav);
    ASSERT_TRUE(r.ok);
    auto [first, last] = SoundingSpan(r.left);
    // Only the length is compared, not the start as in the key-less run without a terminal: here
    // the start depends on real time.
    EXPECT_NEAR(static_cast<double>(last - first) / 44.1, 99, 1.0);
}

TEST(TerminalBell, StaysQuietInKeyRuns) {
    std::string text = InTerminal("--keys=\"wait:10\" /zz");
    // Without this check a run that failed to start would pass too, as it rings no bell either.
    // The message shows that the error, and so its beep, was reached.
    EXPECT_NE(text.find("Error in parameter"), std::string::npos) << text;
    EXPECT_EQ(text.find('\a'), std::string::npos);
}

} // namespace
