/*
 * Checks what the simulated sound card hears at its inputs: a computed test signal, silence or a
 * WAV recording. The machine is shared global state, so a test that reads the card first calls
 * SimPowerOn, then selects a jack and moves virtual time to a known microsecond at which the
 * sample can be predicted. WAV files are built in memory by MakeWav from a WavLayout, whose
 * defaults give a valid file, so a test changes just the fields it is about. ParseWav turns the
 * bytes into a WavRecording, which is then checked frame by frame, through the converter or
 * through the launcher's --input option.
 */
#include "host/files/wav_reader.h"
#include "host/launcher/options.h"
#include "host/sim/adc_input.h"
#include "host/sim/bus.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"
#include "host/sim/recording_reader.h"
#include "host/sim/sound_card.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// One conversion through the card's ports, as the program does it.
uint8_t Convert() {
    // Port 22Ch takes the command, here 20h for a single direct 8-bit conversion, and 22Ah hands
    // back the result. The write has to come first, because it is what takes the sample.
    SimPortOut(0x22C, 0x20);
    return SimPortIn(0x22A);
}

void SelectJack(uint8_t bits) {
    // The selection sits in bits 1 and 2 of the register, hence the shift: 3 is written as 06h.
    // The other bits become 0.
    SimSetMixerRegister(0x0C, static_cast<uint8_t>(bits << 1));
}

// Starts the wrong way round, so that the first sample sets both ends. A stretch without samples
// stays at 255 and 0.
struct Range {
    uint8_t low = 255, high = 0;
};

Range SignalRange(SimInputJack jack, double from, double to) {
    Range r;
    // from and to are seconds and t is microseconds, with to itself left out. A step of 137 takes
    // 2190 samples from the stretch 0.0 to 0.3.
    for (uint64_t t = static_cast<uint64_t>(from * 1e6); t < static_cast<uint64_t>(to * 1e6);
         t += 137) {
        uint8_t s = SimTestSignal(jack, t);
        r.low = std::min(r.low, s);
        r.high = std::max(r.high, s);
    }
    return r;
}

TEST(SimInput, TheAdcConvertsTheJackThatRegister0ChSelects) {
    SimPowerOn(MachineConfig{});
    SimAdvance(3500000); // inside the line-in peak, the microphone's syllables
    // Two of the four bit patterns, 0 and 2, select the microphone, so both are tried.
    struct Case {
        uint8_t bits;
        SimInputJack jack;
    } cases[] = {{0, SimInputJack::Microphone},
                 {2, SimInputJack::Microphone},
                 {1, SimInputJack::Cd},
                 {3, SimInputJack::LineIn}};
    for (const Case& c : cases) {
        SelectJack(c.bits);
        // The command converts when it is written, one bus access later.
        uint8_t expected = SimTestSignal(c.jack, SimNow() + 1);
        EXPECT_EQ(Convert(), expected) << int(c.bits);
    }
    // The test signal leaves the CD jack silent, so the converter gives its rest value of 7Fh.
    SelectJack(1);
    EXPECT_EQ(Convert(), 0x7F);
}

TEST(SimInput, LineInRisesClipsAndFallsQuiet) {
    // The first pair of limits demands a swing and the second caps it. For the faint start the
    // lowest sample must lie in 95 to 120 and the highest in 134 to 160; caps of 0 and 255 allow
    // any value.
    struct Case {
        double from, to;
        int lowAtMost, highAtLeast; // the swing reached
        int lowAtLeast, highAtMost; // and not more
    } cases[] = {
        {0.0, 0.3, 120, 134, 95, 160},   // faint start
        {2.0, 2.5, 30, 220, 0, 255},     // rising
        {3.1, 3.9, 0, 255, 0, 255},      // clipping at both ends
        {6.2, 7.9, 127, 127, 118, 136},  // quiet passage
        {8.0, 8.25, 40, 210, 0, 255},    // burst
        {8.26, 8.49, 115, 139, 95, 160}, // between bursts
    };
    for (const Case& c : cases) {
        Range r = SignalRange(SimInputJack::LineIn, c.from, c.to);
        EXPECT_LE(r.low, c.lowAtMost) << c.from;
        EXPECT_GE(r.high, c.highAtLeast) << c.from;
        EXPECT_GE(r.low, c.lowAtLeast) << c.from;
        EXPECT_LE(r.high, c.highAtMost) << c.from;
    }
}

TEST(SimInput, MicrophoneHasQuietPassagesAndAClap) {
    Range quiet = SignalRange(SimInputJack::Microphone, 0.0, 2.0);
    EXPECT_GE(quiet.low, 120);
    EXPECT_LE(quiet.high, 134);
    // The clap is looked for in 20 ms, about 146 samples, in which the signal must reach both ends
    // of the range.
    Range clap = SignalRange(SimInputJack::Microphone, 5.0, 5.02);
    EXPECT_EQ(clap.high, 255);
    EXPECT_EQ(clap.low, 0);
}

TEST(SimInput, TestSignalDependsOnVirtualTimeOnlyAndRepeats) {
    const uint64_t times[] = {0, 1234567, 3333333, 3500000, 9999999};
    std::vector<uint8_t> before;
    for (uint64_t t : times)
        before.push_back(SimTestSignal(SimInputJack::LineIn, t));
    // The same times give the same samples after the machine has run on,
    // converted other samples and been switched on again with other input.
    SimPowerOn(MachineConfig{});
    SelectJack(3);
    SimAdvance(2500000);
    for (int i = 0; i < 100; ++i)
        Convert();
    MachineConfig silent;
    silent.input = SimInputKind::Silence;
    SimPowerOn(silent);
    for (size_t i = 0; i < std::size(times); ++i) {
        // The machine is now set to silence, yet the signal function must answer as before: it
        // goes by the jack and the time it is given, not by the machine's input.
        EXPECT_EQ(SimTestSignal(SimInputJack::LineIn, times[i]), before[i]) << times[i];
        EXPECT_EQ(SimTestSignal(SimInputJack::Cd, times[i]), 0x7F);
    }
    // A constant signal would pass the comparison above without proving anything, so at least two
    // of the samples must differ.
    EXPECT_NE(std::set<uint8_t>(before.begin(), before.end()).size(), 1u) << "not a constant";
    // The envelope repeats every period; the tone runs on, so compare the
    // swing of a stretch rather than single samples.
    Range first = SignalRange(SimInputJack::LineIn, 6.5, 7.5);
    // The same stretch ten seconds later. The samples meet the tone at other points of its wave,
    // so the extremes may differ by up to 2.
    Range later = SignalRange(SimInputJack::LineIn, 16.5, 17.5);
    EXPECT_NEAR(first.low, later.low, 2);
    EXPECT_NEAR(first.high, later.high, 2);
}

TEST(SimInput, SilenceGivesTheRestValueOnEveryJack) {
    MachineConfig config;
    config.input = SimInputKind::Silence;
    SimPowerOn(config);
    // At this moment the test signal is loud on line-in, so a reading of 7Fh there is owed to the
    // silent input and not to a quiet passage.
    SimAdvance(3500000);
    for (uint8_t bits = 0; bits < 4; ++bits) {
        SelectJack(bits);
        EXPECT_EQ(Convert(), 0x7F);
    }
}

// --- WAV files --------------------------------------------------------------

void PutWord(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// The low word goes first as well, so 0x12345678 becomes 78h, 56h, 34h, 12h.
void PutLong(std::vector<uint8_t>& b, uint32_t v) {
    PutWord(b, static_cast<uint16_t>(v));
    PutWord(b, static_cast<uint16_t>(v >> 16));
}

// Copies exactly four characters and no terminator, so a tag must have at least four; that is why
// "fmt " carries its space.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// The defaults make a valid 8-bit mono file of three samples. Tests name the fields they change in
// braces, and C++ wants those names in the order of declaration, so moving a field here can break
// the tables below.
struct WavLayout {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 8;
    int blockAlign = -1; // -1: the right one
    std::vector<uint8_t> data = {0x80, 0xFF, 0x00};
    bool fmt = true;
    bool dataChunk = true;
    bool dataFirst = false;
    // Used both as the declared size and as the real length of the fmt body. 12 cuts off the block
    // size and the bits per sample; 40 adds 24 zero bytes.
    uint32_t fmtSize = 16;
    // Added to the size that the data chunk declares, not to its bytes: with 1000 the chunk claims
    // 1003 bytes and holds 3.
    int dataSizeExtra = 0;
};

// Builds the fmt body, then the chunks in the order that the flags ask for, and last the RIFF
// header, whose size can be known only when all the chunks are there.
std::vector<uint8_t> MakeWav(const WavLayout& s) {
    std::vector<uint8_t> fmt;
    PutWord(fmt, s.format);
    PutWord(fmt, s.channels);
    PutLong(fmt, s.rate);
    // Channels times bytes per sample, so 16-bit stereo gives 2 * 16 / 8 = 4. A given value is
    // written as it is, right or wrong.
    uint16_t align =
        static_cast<uint16_t>(s.blockAlign >= 0 ? s.blockAlign : s.channels * s.bits / 8);
    PutLong(fmt, s.rate * align);
    PutWord(fmt, align);
    PutWord(fmt, s.bits);
    fmt.resize(s.fmtSize, 0);
    std::vector<uint8_t> chunks;
    auto addFmt = [&] {
        PutTag(chunks, "fmt ");
        PutLong(chunks, s.fmtSize);
        chunks.insert(chunks.end(), fmt.begin(), fmt.end());
    };
    auto addData = [&] {
        PutTag(chunks, "data");
        PutLong(chunks, static_cast<uint32_t>(s.data.size() + s.dataSizeExtra));
        chunks.insert(chunks.end(), s.data.begin(), s.data.end());
        // Chunks start at even offsets, so three data bytes are followed by a padding byte that
        // the declared size does not count.
        if (s.data.size() & 1)
            chunks.push_back(0);
    };
    PutTag(chunks, "LIST"); // a chunk the reader must step over
    PutLong(chunks, 3);
    // Three bytes and their padding. A reader that forgot the padding would look for the next tag
    // one byte too early.
    chunks.insert(chunks.end(), {1, 2, 3, 0});
    if (s.dataFirst && s.dataChunk)
        addData();
    if (s.fmt)
        addFmt();
    if (!s.dataFirst && s.dataChunk)
        addData();
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    // The size counts the WAVE tag and the chunks, but not the RIFF tag and the size field
    // themselves.
    PutLong(file, static_cast<uint32_t>(4 + chunks.size()));
    PutTag(file, "WAVE");
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

// Equality is exact on purpose: the expected values are fractions of 128 or 32768, which a float
// holds without rounding.
struct Frame {
    float left, right;
    bool operator==(const Frame&) const = default;
};

std::vector<Frame> Frames(const WavRecording& r) {
    RecordingReader reader;
    std::vector<Frame> frames;
    for (uint64_t n = 0; n < r.frames; ++n) {
        Frame f{};
        reader.Frame(r, n, f.left, f.right);
        frames.push_back(f);
    }
    return frames;
}

TEST(SimWav, EightBitMonoIsHeardAroundItsMiddleOnBothSides) {
    WavRecording r;
    std::string error;
    ASSERT_TRUE(ParseWav(MakeWav(WavLayout{}), r, error)) << error;
    EXPECT_EQ(r.sampleRate, 8000u);
    // 80h is the middle and becomes 0, FFh becomes (255 - 128) / 128 = 127/128, and 00h becomes
    // -1. The one channel is given to both sides.
    EXPECT_EQ(Frames(r), (std::vector<Frame>{{0, 0}, {127 / 128.0f, 127 / 128.0f}, {-1, -1}}));
}

TEST(SimWav, SixteenBitStereoKeepsItsResolutionAndSides) {
    WavLayout s;
    s.channels = 2;
    s.bits = 16;
    s.rate = 44100;
    // Frames: (0, 0), (32767, 1), (-32768, -1), (32767, -32768).
    s.data = {0x00, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x01, 0x00,
              0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80};
    WavRecording r;
    std::string error;
    ASSERT_TRUE(ParseWav(MakeWav(s), r, error)) << error;
    EXPECT_EQ(r.sampleRate, 44100u);
    // The smallest step, 1/32768, would vanish if the reader kept only the high byte of a sample,
    // so it shows that all 16 bits arrive.
    const float top = 32767 / 32768.0f, lsb = 1 / 32768.0f;
    EXPECT_EQ(Frames(r), (std::vector<Frame>{{0, 0}, {top, lsb}, {-1, -lsb}, {top, -1}}));
}

// The ADC makes 8 bits of what it hears: an 8-bit file comes back as it is.
TEST(SimInput, ARecordingPlaysInALoopAtItsRate) {
    MachineConfig config;
    config.input = SimInputKind::Recording;
    auto recording = std::make_shared<WavRecording>();
    std::string error;
    ASSERT_TRUE(ParseWav(MakeWav({.rate = 1000, .data = {10, 20, 30}}), *recording, error));
    config.recording = recording;
    SimPowerOn(config);
    SelectJack(3);
    // At 1000 Hz a sample lasts 1000 microseconds. 2500 falls in the third sample, 3000 is back at
    // the first, and 1000004000 is sample 1000004, which leaves 2 when divided by 3 and so reads
    // 30.
    struct Case {
        uint64_t at;
        uint8_t sample;
    } cases[] = {{0, 10}, {999, 10}, {1000, 20}, {2500, 30}, {3000, 10}, {1000004000, 30}};
    for (const Case& c : cases) {
        // Switching on again for each case puts the clock back to the start, so at counts from
        // power-on and not from the case before.
        SimPowerOn(config);
        SelectJack(0);
        SimAdvance(c.at);
        EXPECT_EQ(SimInputSample(), c.sample) << c.at;
    }
    SimPowerOn(config);
    SelectJack(1);
    EXPECT_EQ(SimInputSample(), 0x7F); // the CD input stays silent
}

// The ADC reads a file in its own 8 bits (the end-to-end runs
// give QEMU's answer, a file of FFh, this way), on both cards' paths.
TEST(SimInput, TheAdcReadsAFileInItsEightBits) {
    // adc is the byte expected of the file's first frame. The middle is 80h in an 8-bit file and 0
    // in a 16-bit one, and both must read as 80h.
    struct Case {
        const char* name;
        WavLayout layout;
        uint8_t adc;
    } cases[] = {
        {"8-bit FFh", {.data = {0xFF, 0xFF}}, 0xFF},
        {"8-bit 80h", {.data = {0x80, 0x80}}, 0x80},
        {"16-bit zero", {.bits = 16, .data = {0, 0, 0, 0}}, 0x80},
        {"16-bit stereo top and bottom",
         {.channels = 2, .bits = 16, .data = {0xFF, 0x7F, 0x00, 0x80}},
         0x7F},
    };
    for (const Case& c : cases)
        for (SimCardModel model : {SimCardModel::SbPro, SimCardModel::Sb16}) {
            MachineConfig config;
            config.input = SimInputKind::Recording;
            config.cardModel = model;
            auto recording = std::make_shared<WavRecording>();
            std::string error;
            ASSERT_TRUE(ParseWav(MakeWav(c.layout), *recording, error)) << c.name;
            config.recording = recording;
            SimPowerOn(config);
            SelectJack(3);
            SimSetMixerRegister(0x3D, 0x10); // the SB16's line in, left
            // The SB16's sum of the sources switched on tops out at FEh.
            uint8_t expected = model == SimCardModel::Sb16 ? std::min<uint8_t>(c.adc, 0xFE) : c.adc;
            EXPECT_EQ(SimInputSample(), expected) << c.name << " " << int(model);
        }
}

TEST(SimWav, ExtensiblePcmIsRead) {
    WavLayout s;
    s.format = 0xFFFE;
    s.fmtSize = 40;
    std::vector<uint8_t> file = MakeWav(s);
    // The sub-format GUID starts at byte 24 of the fmt body: PCM is 0001h.
    size_t fmtBody = 12 + 8 + 4 + 8;
    // fmtBody is 32: the 12-byte RIFF header, 8 + 4 bytes of the LIST chunk and the 8-byte fmt
    // header. This is therefore byte 56 of the file, and the remaining bytes of the longer body
    // stay zero.
    file[fmtBody + 24] = 0x01;
    WavRecording r;
    std::string error;
    EXPECT_TRUE(ParseWav(file, r, error)) << error;
    EXPECT_EQ(r.frames, 3u);
}

TEST(SimWav, MalformedFilesAreRejectedWithTheirReason) {
    struct Case {
        const char* name;
        WavLayout layout;
        const char* error;
    };
    // Each row departs from the valid layout in one field, so the reason is not in doubt. A
    // missing fmt chunk and a late one give the same text, because in both the reader meets the
    // data chunk first.
    const Case cases[] = {
        {"float", {.format = 3}, "not PCM (format tag 3)"},
        {"24-bit", {.bits = 24}, "24-bit samples (8 or 16 are read)"},
        {"six channels", {.channels = 6}, "6 channels (1 or 2 are read)"},
        {"rate 0", {.rate = 0}, "a sample rate of 0"},
        {"block size", {.blockAlign = 3}, "a block size that does not match channels and bits"},
        {"short fmt", {.fmtSize = 12}, "the fmt chunk is too short"},
        {"no fmt", {.fmt = false}, "the data chunk comes before the fmt chunk"},
        {"data first", {.dataFirst = true}, "the data chunk comes before the fmt chunk"},
        {"no data", {.dataChunk = false}, "no data chunk"},
        {"empty data", {.data = {}}, "no samples in the data chunk"},
        {"truncated", {.dataSizeExtra = 1000}, "a chunk runs past the end of the file"},
    };
    for (const Case& c : cases) {
        WavRecording r;
        std::string error;
        EXPECT_FALSE(ParseWav(MakeWav(c.layout), r, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // The first two are too short for the 12-byte header. The others have its full length but the
    // wrong tag, RIFX in place of RIFF or AVI in place of WAVE.
    const std::vector<std::vector<uint8_t>> notWave = {
        {},
        {'R', 'I', 'F', 'F'},
        {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
        {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}};
    for (const auto& bytes : notWave) {
        WavRecording r;
        std::string error;
        EXPECT_FALSE(ParseWav(bytes, r, error));
        EXPECT_EQ(error, "not a RIFF WAVE file");
    }
    WavRecording r;
    std::string error;
    // A correct header with no chunk behind it is a RIFF WAVE file, so the complaint has to move
    // on to the missing fmt chunk.
    std::vector<uint8_t> header = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_FALSE(ParseWav(header, r, error));
    EXPECT_EQ(error, "no fmt chunk");
}

std::string TempPath(const char* name) {
    // The pid keeps apart test programs that run at the same time. This only makes the name; the
    // caller creates the file and removes it.
    return (testing::TempDir() + "tavlin_" + std::to_string(::getpid()) + "_") + name;
}

TEST(SimWav, TheLauncherOptionReadsTheFileOrSaysWhy) {
    std::string good = TempPath("good.wav");
    std::string bad = TempPath("bad.wav");
    {
        std::vector<uint8_t> bytes = MakeWav(WavLayout{});
        std::ofstream(good, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // The first twelve characters pass as a RIFF WAVE header. The four of "junk" are too few
        // for a chunk header of eight, so no fmt chunk is found.
        std::ofstream(bad, std::ios::binary) << "RIFF....WAVEjunk";
    }
    // Kept in a named string, because the argument array holds only a pointer to its characters.
    std::string goodArgument = "--input=" + good;
    const char* goodArgs[] = {"tavlin", goodArgument.c_str(), "/i"};
    LaunchOptions options = ParseLaunchOptions(3, goodArgs);
    EXPECT_EQ(options.error, "");
    EXPECT_EQ(options.machine.input, SimInputKind::Recording);
    ASSERT_TRUE(options.machine.recording);
    EXPECT_EQ(options.machine.recording->frames, 3u);
    // /i is not an option of the launcher, so it is passed on to the program.
    EXPECT_EQ(options.dosParameters, std::vector<std::string>{"/i"});

    std::string badArgument = "--input=" + bad;
    const char* badArgs[] = {"tavlin", badArgument.c_str()};
    options = ParseLaunchOptions(2, badArgs);
    // The path once, in the option as given, then the reason.
    EXPECT_EQ(options.error, "bad option --input=" + bad + ": no fmt chunk");

    const char* missingArgs[] = {"tavlin", "--input=/nonexistent/x.wav"};
    options = ParseLaunchOptions(2, missingArgs);
    EXPECT_EQ(options.error, "bad option --input=/nonexistent/x.wav: no such file");
    const char* folderArgs[] = {"tavlin", "--input=/tmp"};
    options = ParseLaunchOptions(2, folderArgs);
    EXPECT_EQ(options.error, "bad option --input=/tmp: it is a folder, not a file");

    struct Case {
        const char* argument;
        SimInputKind kind;
    } cases[] = {{"--input=silence", SimInputKind::Silence},
                 {"--input=test", SimInputKind::TestSignal}};
    for (const Case& c : cases) {
        const char* args[] = {"tavlin", c.argument};
        options = ParseLaunchOptions(2, args);
        EXPECT_EQ(options.error, "");
        EXPECT_EQ(options.machine.input, c.kind);
    }
    // An empty value is an error and does not stand for the default; the test signal is chosen
    // when the option is left out altogether.
    const char* emptyArgs[] = {"tavlin", "--input="};
    EXPECT_EQ(ParseLaunchOptions(2, emptyArgs).error, "bad option --input=");
    const char* defaultArgs[] = {"tavlin"};
    EXPECT_EQ(ParseLaunchOptions(1, defaultArgs).machine.input, SimInputKind::TestSignal);
    std::remove(good.c_str());
    std::remove(bad.c_str());
}

} // namespace

TEST(SimInput, TheMixerHearsTheTestSignalOfEachFramesMoment) {
    SimPowerOn(MachineConfig{});
    // Across chunk and period boundaries, and far on in a long run.
    const uint64_t frames[] = {0,      1,      4409,           4410,          220499,
                               440999, 441000, 3 * 441000 + 7, 10000000007ull};
    for (uint64_t frame : frames) {
        // Multiplied before dividing, so the fraction is lost only at the end: frame 1 is
        // microsecond 22 and frame 4410 is 100000. The largest frame gives a product near 10 to
        // the 16th, which fits in 64 bits.
        uint64_t micros = frame * 1000000 / 44100;
        float left = 0, right = 0, mic = 0;
        AnalogJackFrame(frame, left, right, mic);
        auto expected = [&](SimInputJack jack) {
            // With the rest value of 7Fh, sample 0 becomes -1 and 255 becomes 128/127, a little
            // above 1. The comparison is exact, so a change in how the mixer scales its samples
            // has to be made here too.
            return static_cast<float>(SimTestSignal(jack, micros) - SimAdcRestSample) / 127.0f;
        };
        EXPECT_EQ(left, expected(SimInputJack::LineIn)) << frame;
        EXPECT_EQ(right, left) << frame;
        EXPECT_EQ(mic, expected(SimInputJack::Microphone)) << frame;
    }
    MachineConfig silent;
    silent.input = SimInputKind::Silence;
    SimPowerOn(silent);
    // Starting at 1 shows that the zeros below were written by the call and not left over.
    float left = 1, right = 1, mic = 1;
    AnalogJackFrame(441000 + 5, left, right, mic);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(right, 0.0f);
    EXPECT_EQ(mic, 0.0f);
}
