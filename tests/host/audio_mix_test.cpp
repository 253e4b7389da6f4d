// A sound device mixes at its own end: the sources rendered before the
// mixer's levels, mixed at the levels the registers hold, must sound the
// same as the output a WAV file records.
#include "host/sim/analog_mixer.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/speaker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct MixCase {
    const char* name;
    SimCardModel model;
    uint8_t master, cd, line, mic, switches;
};

const size_t Frames = 4410; // 100 ms

// The built-in disc playing, line in's test signal, the microphone's and a
// beep, all at once.
void StartMachine(const MixCase& c) {
    MachineConfig config;
    config.cardModel = c.model;
    SimPowerOn(config);
    CdDriveState state = SimCdDrive(SimCdLetters()[0]);
    state.audio = CdAudio::Playing;
    state.position = state.disc.tracks[0].start;
    state.end = state.position + 75 * 10;
    ASSERT_TRUE(SimCdSetDrive(SimCdLetters()[0], state));
    SimSetMixerRegister(0x22, c.master);
    SimSetMixerRegister(0x28, c.cd);
    SimSetMixerRegister(0x2E, c.line);
    SimSetMixerRegister(0x0A, c.mic);
    if (c.model == SimCardModel::Sb16)
        SimSetMixerRegister(0x3C, c.switches);
    SimAdvance(3000000); // inside the test signal's loud part
    SimSpeakerOn(440);
    SimAdvance(100000);
}

class AudioMix : public ::testing::TestWithParam<MixCase> {};

TEST_P(AudioMix, TheDevicesMixIsTheRecordedOutput) {
    const MixCase& c = GetParam();
    const uint64_t first = 3000000ull * SimAudioRate / 1000000;
    StartMachine(c);
    std::vector<int16_t> recorded(2 * Frames);
    SimAudioRender(first, Frames, recorded.data());

    StartMachine(c);
    std::vector<float> sources(SimAudioChannels * Frames);
    SimAudioRenderSources(first, Frames, sources.data());
    std::vector<int16_t> mixed(2 * Frames);
    SimMixRamp ramp;
    SimAudioMix(sources.data(), Frames, SimAudioLevels(), ramp, mixed.data());

    EXPECT_EQ(mixed, recorded);
    int loudest = 0;
    for (int16_t v : mixed)
        loudest = std::max(loudest, std::abs(int(v)));
    EXPECT_GT(loudest, 6000); // the beep at least: something was mixed
}

INSTANTIATE_TEST_SUITE_P(
    Table, AudioMix,
    ::testing::Values(MixCase{"all_full", SimCardModel::SbPro, 0xFF, 0xFF, 0xFF, 0xFF, 0},
                      MixCase{"balance", SimCardModel::SbPro, 0xF9, 0x3F, 0xC4, 0x77, 0},
                      MixCase{"muted", SimCardModel::SbPro, 0x00, 0xFF, 0xFF, 0xFF, 0},
                      MixCase{"sb16_switches", SimCardModel::Sb16, 0xFF, 0xFF, 0xFF, 0xFF, 0x15}),
    [](const auto& p) { return std::string(p.param.name); });

// The levels are applied where the sources are mixed: the same sources at
// new levels sound as the new levels would have rendered them.
TEST(AudioMix, NewLevelsApplyToSourcesAlreadyRendered) {
    MixCase loud{"", SimCardModel::SbPro, 0xFF, 0xFF, 0x00, 0x00, 0};
    MixCase quiet{"", SimCardModel::SbPro, 0xFF, 0x99, 0x00, 0x00, 0};
    const uint64_t first = 3000000ull * SimAudioRate / 1000000;
    StartMachine(quiet);
    std::vector<int16_t> recorded(2 * Frames);
    SimAudioRender(first, Frames, recorded.data());

    StartMachine(loud);
    std::vector<float> sources(SimAudioChannels * Frames);
    SimAudioRenderSources(first, Frames, sources.data());
    SimSetMixerRegister(0x28, 0x99);
    std::vector<int16_t> mixed(2 * Frames);
    SimMixRamp ramp;
    SimAudioMix(sources.data(), Frames, SimAudioLevels(), ramp, mixed.data());
    EXPECT_EQ(mixed, recorded);
}

} // namespace
