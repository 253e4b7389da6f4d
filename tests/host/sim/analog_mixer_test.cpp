// The card's one mix (what the sound device and the WAV file both play),
// checked against samples worked out by hand: a level register's side n
// is 4 dB a step below 15 (gain 10^(-4 (15 - n) / 20), 0 is silence), a
// source's gain is its level's times the master's, the speaker joins at
// its own level, and a sample is the sum x 32768, rounded and clipped.
#include "host/sim/analog_mixer.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A source frame: CD left, right, line in left, right, microphone, speaker.
struct MixRow {
    const char* name;
    SimCardModel model;
    uint8_t master, cd, line, mic, switches;
    float sources[SimAudioChannels];
    int16_t left, right;
};

const SimCardModel Pro = SimCardModel::SbPro, Sb16 = SimCardModel::Sb16;

// clang-format off
const MixRow MixRows[] = {
    // name, model, master, CD, line in, microphone, switches (3Ch),
    // sources, left, right.
    // 0.5 x 1 x 32768 = 16384; -0.25 x 32768 = -8192.
    {"cd_full", Pro, 0xFF, 0xFF, 0, 0, 0, {0.5f, -0.25f, 0, 0, 0, 0}, 16384, -8192},
    // CD 12: 3 steps, -12 dB = 0.251189; 0.5 x 0.251189 x 32768 = 4115.47.
    {"cd_three_steps_down", Pro, 0xFF, 0xCC, 0, 0, 0, {0.5f, -0.5f, 0, 0, 0, 0}, 4115, -4115},
    // Left: master 15 (1) x line 12 (0.251189) x 32768 = 8230.95. Right:
    // master 9 (-24 dB, 0.063096) x line 4 (-44 dB, 0.0063096) =
    // 0.00039811 x 32768 = 13.05.
    {"balance", Pro, 0xF9, 0, 0xC4, 0, 0, {0, 0, 1.0f, 1.0f, 0, 0}, 8231, 13},
    // The microphone is mono, on both sides: 7 is 8 steps, -32 dB =
    // 0.025119; 0.8 x 0.025119 x 32768 = 658.48.
    {"microphone", Pro, 0xFF, 0, 0, 0x77, 0, {0, 0, 0, 0, 0.8f, 0}, 658, 658},
    // Master 0 silences the CD; the speaker is not behind the mixer:
    // 0.2 x 32768 = 6553.6.
    {"speaker_past_a_muted_master", Pro, 0x00, 0xFF, 0, 0, 0, {0.5f, 0.5f, 0, 0, 0, 0.2f}, 6554, 6554},
    // Master 13 (-8 dB, 0.398107), line 11 (-16 dB, 0.158489). Left:
    // 0.5 x 0.398107 + 0.5 x 0.398107 x 0.158489 - 0.2 = 0.199054 +
    // 0.031548 - 0.2 = 0.030602, x 32768 = 1002.75. Right: 0 + 0.3 x
    // 0.398107 x 0.158489 - 0.2 = -0.181071, x 32768 = -5933.34.
    {"all_summed", Pro, 0xDD, 0xFF, 0xBB, 0, 0, {0.5f, 0, 0.5f, 0.3f, 0, -0.2f}, 1003, -5933},
    // 0.9 + 0.9 = 1.8 is clipped to 32767; -1.8 to -32768.
    {"clipped", Pro, 0xFF, 0xFF, 0xFF, 0, 0, {0.9f, -0.9f, 0.9f, -0.9f, 0, 0}, 32767, -32768},
    // Switches 12h: line in's left (10h) and the CD's right (02h) only:
    // left 0.25 x 32768 = 8192, right 0.5 x 32768 = 16384.
    {"sb16_switches", Sb16, 0xFF, 0xFF, 0xFF, 0, 0x12, {0.5f, 0.5f, 0.25f, 0.25f, 0, 0}, 8192, 16384},
    // No switch on: only the speaker, 0.1 x 32768 = 3276.8.
    {"sb16_all_off", Sb16, 0xFF, 0xFF, 0xFF, 0xFF, 0, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f}, 3277, 3277},
    // An SB Pro has no switches: all off changes nothing (as cd_full).
    {"sbpro_has_no_switches", Pro, 0xFF, 0xFF, 0, 0, 0, {0.5f, -0.25f, 0, 0, 0, 0}, 16384, -8192},
};
// clang-format on

// The levels word of a machine whose registers hold the row's.
uint64_t LevelsOf(SimCardModel model, uint8_t master, uint8_t cd, uint8_t line, uint8_t mic,
                  uint8_t switches) {
    MachineConfig config;
    config.cardModel = model;
    SimPowerOn(config);
    SimSetMixerRegister(0x22, master);
    SimSetMixerRegister(0x28, cd);
    SimSetMixerRegister(0x2E, line);
    SimSetMixerRegister(0x0A, mic);
    SimSetMixerRegister(0x3C, switches);
    return SimAudioLevels();
}

class AudioMix : public ::testing::TestWithParam<MixRow> {};

// A fresh mix applies its first levels at once: no ramp from silence.
TEST_P(AudioMix, GivesTheSamplesWorkedOutByHand) {
    const MixRow& r = GetParam();
    uint64_t levels = LevelsOf(r.model, r.master, r.cd, r.line, r.mic, r.switches);
    SimMixRamp ramp;
    int16_t stereo[2] = {};
    SimAudioMix(r.sources, 1, levels, ramp, stereo);
    EXPECT_EQ(stereo[0], r.left);
    EXPECT_EQ(stereo[1], r.right);
}

INSTANTIATE_TEST_SUITE_P(Table, AudioMix, ::testing::ValuesIn(MixRows),
                         [](const auto& p) { return std::string(p.param.name); });

// A level change moves the gain in equal steps over SimLevelRampFrames
// (220) frames: the CD from 15 (1) to 0 under a steady 0.25.
TEST(AudioMix, ALevelChangeRampsOver220Frames) {
    struct RampRow {
        size_t frame; // 1: the first frame mixed at the new levels
        int16_t left;
    };
    const RampRow rows[] = {
        {1, 8155},   // 0.25 x (1 - 1/220) x 32768 = 8154.76
        {110, 4096}, // 0.25 x (1 - 110/220) x 32768 = 4096
        {200, 745},  // 0.25 x (1 - 200/220) x 32768 = 744.73
        {220, 0},    // at the new level
        {300, 0},
    };
    const size_t frames = 300;
    std::vector<float> sources(SimAudioChannels * frames, 0.0f);
    for (size_t i = 0; i < frames; ++i)
        sources[SimAudioChannels * i] = 0.25f;
    SimMixRamp ramp;
    std::vector<int16_t> stereo(2 * frames);
    SimAudioMix(sources.data(), 1, LevelsOf(SimCardModel::SbPro, 0xFF, 0xFF, 0, 0, 0), ramp,
                stereo.data());
    ASSERT_EQ(stereo[0], 8192); // before: 0.25 x 32768
    SimAudioMix(sources.data(), frames, LevelsOf(SimCardModel::SbPro, 0xFF, 0x00, 0, 0, 0), ramp,
                stereo.data());
    for (const RampRow& row : rows)
        EXPECT_EQ(stereo[2 * (row.frame - 1)], row.left) << "frame " << row.frame;
}

// Silence mixes to silence, and a ramp goes on through it: the CD turned
// from 15 to 0 over silence, then a steady 0.25, gives at each frame what
// the ramp gives there (frame 110: 4096, as above), whether the silence
// was mixed in blocks of its own or with the sound.
TEST(AudioMix, SilenceIsSilentAndARampGoesOnThroughIt) {
    struct Case {
        const char* what;
        size_t silentFrames;
        size_t block; // frames a call
    };
    const Case cases[] = {
        {"no silence, one call", 0, 300},
        {"100 silent frames in blocks of 50", 100, 50},
        {"100 silent frames, then sound in the same block", 100, 128},
        {"300 silent frames: the ramp ends in silence", 300, 64},
    };
    const size_t frames = 400;
    for (const Case& c : cases) {
        std::vector<float> sources(SimAudioChannels * frames, 0.0f);
        for (size_t i = c.silentFrames; i < frames; ++i)
            sources[SimAudioChannels * i] = 0.25f;
        SimMixRamp ramp;
        std::vector<float> before(SimAudioChannels, 0.0f);
        int16_t first[2];
        SimAudioMix(before.data(), 1, LevelsOf(SimCardModel::SbPro, 0xFF, 0xFF, 0, 0, 0), ramp,
                    first);
        uint64_t muted = LevelsOf(SimCardModel::SbPro, 0xFF, 0x00, 0, 0, 0);
        std::vector<int16_t> stereo(2 * frames, 0x5555);
        for (size_t at = 0; at < frames; at += c.block) {
            size_t count = std::min(c.block, frames - at);
            SimAudioMix(&sources[SimAudioChannels * at], count, muted, ramp, &stereo[2 * at]);
        }
        for (size_t i = 0; i < frames; ++i) {
            float gain = i + 1 >= 220 ? 0.0f : 1.0f - static_cast<float>(i + 1) / 220;
            int expected =
                i < c.silentFrames ? 0 : static_cast<int>(std::lround(0.25f * gain * 32768));
            ASSERT_LE(std::abs(stereo[2 * i] - expected), 1) << c.what << ", frame " << i + 1;
            ASSERT_EQ(stereo[2 * i + 1], 0) << c.what << ", frame " << i + 1;
        }
    }
}

// The sources come before the levels, so a device can mix what it has
// queued at levels written later: they are the same whatever the levels.
TEST(AudioMix, SourcesAreRenderedBeforeTheLevels) {
    const size_t frames = 4410;
    const uint64_t first = 3000000ull * SimAudioRate / 1000000;
    std::vector<float> loud(SimAudioChannels * frames), muted(SimAudioChannels * frames);
    for (uint8_t level : {uint8_t{0xFF}, uint8_t{0x00}}) {
        LevelsOf(SimCardModel::SbPro, level, level, level, level, 0);
        CdDriveState state = SimCdDrive(SimCdLetters()[0]);
        state.audio = CdAudio::Playing;
        state.position = state.disc.tracks[0].start;
        state.end = state.position + 75 * 10;
        ASSERT_TRUE(SimCdSetDrive(SimCdLetters()[0], state));
        SimAdvance(3100000); // inside the test signal's loud part
        SimAudioRenderSources(first, frames, level ? loud.data() : muted.data());
    }
    EXPECT_EQ(loud, muted);
    float cd = 0, line = 0;
    for (size_t i = 0; i < frames; ++i) {
        cd = std::max(cd, std::abs(loud[SimAudioChannels * i]));
        line = std::max(line, std::abs(loud[SimAudioChannels * i + 2]));
    }
    EXPECT_GT(cd, 0.05f); // the built-in disc's tone: something was rendered
    EXPECT_GT(line, 0.05f);
}

} // namespace
