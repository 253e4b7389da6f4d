// The card's analogue mixer: the CD, line in and the microphone, each at
// its level register's left and right gain, summed and set by the master;
// on the SB16 model the output switches (register 3Ch) decide which side
// of each source reaches the output. The PC speaker is not behind the
// card: its square wave joins the output at a fixed level.
//
// Volume law: Creative's SB16 mixer (CT1745) attenuates 2 dB per step of
// its 5-bit levels (31 = 0 dB) and keeps an SB Pro level n as 2n + 1, so
// an SB Pro step is 4 dB: 15 is 0 dB, 1 is -56 dB; 0 is silence here.
#include "host/sim/analog_inputs.h"
#include "host/sim/cd_audio.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

const float SpeakerLevel = 0.2f; // -14 dB of full scale

const uint8_t MasterRegister = 0x22, CdRegister = 0x28, LineRegister = 0x2E, MicRegister = 0x0A;
const uint8_t OutputSwitches = 0x3C;

struct Gains {
    float left = 0, right = 0;
    bool Silent() const { return left == 0 && right == 0; }
};

struct Mixer {
    SimCardModel model = SimCardModel::SbPro;
    size_t toneIndex = 0; // the first logged tone that may still sound
    std::vector<float> sources, live;
};

Mixer mixer;
SimAudioWarning warning;

Gains RegisterGains(uint8_t index) {
    uint8_t value = SimMixerRegister(index);
    return Gains{static_cast<float>(SimLevelGain(value >> 4)),
                 static_cast<float>(SimLevelGain(value & 0x0F))};
}

// A source's gains into the output: its level, the master's, and on the
// SB16 its output switches (left bit, right bit).
Gains SourceGains(uint8_t index, uint8_t leftBit, uint8_t rightBit) {
    Gains master = RegisterGains(MasterRegister), source = RegisterGains(index);
    Gains g{master.left * source.left, master.right * source.right};
    if (mixer.model == SimCardModel::Sb16) {
        uint8_t switches = SimMixerRegister(OutputSwitches);
        g.left = (switches & leftBit) ? g.left : 0;
        g.right = (switches & rightBit) ? g.right : 0;
    }
    return g;
}

uint64_t FrameTime(uint64_t frame) {
    return frame * 1000000 / SimAudioRate;
}

void AddScaled(const float* source, const Gains& g, size_t count, float* out) {
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] += source[2 * i] * g.left;
        out[2 * i + 1] += source[2 * i + 1] * g.right;
    }
}

// Line in (stereo) or the microphone (mono on both sides) from the test
// signal or a recording.
void JackFrames(SimInputJack jack, uint64_t first, size_t count, float* out) {
    for (size_t i = 0; i < count; ++i)
        out[2 * i] = out[2 * i + 1] = AnalogJackSample(jack, FrameTime(first + i));
}

void AddJack(SimInputJack jack, const Gains& g, uint64_t first, size_t count, float* out) {
    if (g.Silent())
        return;
    mixer.live.assign(2 * count, 0.0f);
    JackFrames(jack, first, count, mixer.live.data());
    AddScaled(mixer.live.data(), g, count, out);
}

// The host's recording device feeds both jacks: read once a block (whether
// heard or not, so it never falls behind), line in in stereo, the
// microphone as its mono mix.
void AddLive(SimLiveInput& input, const Gains& line, const Gains& mic, size_t count, float* out) {
    mixer.live.assign(2 * count, 0.0f);
    input.Read(mixer.live.data(), count);
    AddScaled(mixer.live.data(), line, count, out);
    if (mic.Silent())
        return;
    for (size_t i = 0; i < count; ++i)
        mixer.live[2 * i] = mixer.live[2 * i + 1] = (mixer.live[2 * i] + mixer.live[2 * i + 1]) / 2;
    AddScaled(mixer.live.data(), mic, count, out);
}

// The speaker's square wave: +level in the first half of each period.
void AddTone(const Tone& tone, bool open, uint64_t first, size_t count, float* out) {
    if (tone.frequency == 0)
        return;
    for (size_t i = 0; i < count; ++i) {
        uint64_t t = FrameTime(first + i);
        if (t < tone.start || (!open && t >= tone.start + tone.duration))
            continue;
        uint64_t halfPeriods = (t - tone.start) * tone.frequency * 2 / 1000000;
        float v = (halfPeriods & 1) ? -SpeakerLevel : SpeakerLevel;
        out[2 * i] += v;
        out[2 * i + 1] += v;
    }
}

void AddSpeaker(uint64_t first, size_t count, float* out) {
    const std::vector<Tone>& tones = SimTones();
    uint64_t from = FrameTime(first);
    while (mixer.toneIndex < tones.size() &&
           tones[mixer.toneIndex].start + tones[mixer.toneIndex].duration <= from)
        ++mixer.toneIndex;
    for (size_t t = mixer.toneIndex; t < tones.size(); ++t)
        AddTone(tones[t], false, first, count, out);
    Tone current;
    if (SimSpeakerCurrent(current))
        AddTone(current, true, first, count, out);
}

} // namespace

double SimLevelGain(uint8_t level) {
    if (level == 0)
        return 0.0;
    double db = -4.0 * (15 - (level & 0x0F));
    return std::pow(10.0, db / 20.0);
}

void SimAudioReset(const MachineConfig& config) {
    mixer = Mixer{};
    mixer.model = config.cardModel;
    CdAudioReset(config);
}

void SimAudioRender(uint64_t first, size_t count, int16_t* stereo) {
    std::vector<float>& mix = mixer.sources;
    mix.assign(2 * count, 0.0f);
    Gains cd = SourceGains(CdRegister, 0x04, 0x02);
    mixer.live.assign(2 * count, 0.0f);
    CdAudioRender(first, count, cd.Silent() ? nullptr : mixer.live.data());
    AddScaled(mixer.live.data(), cd, count, mix.data());
    Gains line = SourceGains(LineRegister, 0x10, 0x08), mic = SourceGains(MicRegister, 0x01, 0x01);
    if (SimLiveInput* live = AnalogLiveInput()) {
        AddLive(*live, line, mic, count, mix.data());
    } else {
        AddJack(SimInputJack::LineIn, line, first, count, mix.data());
        AddJack(SimInputJack::Microphone, mic, first, count, mix.data());
    }
    AddSpeaker(first, count, mix.data());
    for (size_t i = 0; i < 2 * count; ++i)
        stereo[i] =
            static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0f, 32767 / 32768.0f) * 32768));
}

void SimSetAudioWarning(SimAudioWarning w) {
    warning = std::move(w);
}

void SimAudioWarn(const std::string& message) {
    if (warning)
        warning(message);
    else
        std::cerr << message << "\n";
}
