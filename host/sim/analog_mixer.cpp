// The card's analogue mixer: the CD, line in and the microphone, each at
// its level register's left and right gain, summed and set by the master;
// on the SB16 model the output switches (register 3Ch) decide which side
// of each source reaches the output. The PC speaker is not behind the
// card: its square wave joins the output at a fixed level.
//
// Volume law: Creative's SB16 mixer (CT1745) attenuates 2 dB per step of
// its 5-bit levels (31 = 0 dB) and keeps an SB Pro level n as 2n + 1, so
// an SB Pro step is 4 dB: 15 is 0 dB, 1 is -56 dB; 0 is silence here.
#include "host/sim/analog_mixer.h"

#include "host/messages/outside_text.h"
#include "host/sim/adc_input.h"
#include "host/sim/cd_audio.h"
#include "host/sim/machine.h"
#include "host/sim/round_half_away.h"
#include "host/sim/sound_card.h"
#include "host/sim/speaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const float SpeakerLevel = 0.2f; // -14 dB of full scale

const uint8_t MasterRegister = 0x22, CdRegister = 0x28, LineRegister = 0x2E, MicRegister = 0x0A;
const uint8_t OutputSwitches = 0x3C;

struct Gains {
    float left = 0, right = 0;
    bool Silent() const { return left == 0 && right == 0; }
};

// Where each source sits in a frame of SimAudioRenderSources.
enum Channel : size_t { CdLeft, CdRight, LineLeft, LineRight, Mic, Speaker };

// The registers that set the output, as SimAudioLevels packs them.
struct Levels {
    uint8_t master = 0, cd = 0, line = 0, mic = 0, switches = 0;
    bool sb16 = false;
};

struct Heard {
    bool cd = true, line = true, mic = true;
};

struct Mixer {
    SimCardModel model = SimCardModel::SbPro;
    size_t toneIndex = 0; // the first logged tone that may still sound
    std::vector<float> live;
};

Mixer mixer;
SimAudioWarning warning;

Levels Unpack(uint64_t packed) {
    Levels l;
    l.master = static_cast<uint8_t>(packed);
    l.cd = static_cast<uint8_t>(packed >> 8);
    l.line = static_cast<uint8_t>(packed >> 16);
    l.mic = static_cast<uint8_t>(packed >> 24);
    l.switches = static_cast<uint8_t>(packed >> 32);
    l.sb16 = (packed >> 40) & 1;
    return l;
}

// A level register's gain for one side (4-bit SB Pro level 0..15): 0 is
// silence, 15 is 0 dB, each step down 4 dB (the SB16's 2 dB per step on
// the 5-bit level 2n+1 it keeps for an SB Pro level n).
double LevelGain(uint8_t level) {
    if (level == 0)
        return 0.0;
    double db = -4.0 * (15 - (level & 0x0F));
    return std::pow(10.0, db / 20.0);
}

Gains RegisterGains(uint8_t value) {
    return Gains{static_cast<float>(LevelGain(value >> 4)),
                 static_cast<float>(LevelGain(value & 0x0F))};
}

// A source's gains into the output: its level, the master's, and on the
// SB16 its output switches (left bit, right bit).
Gains SourceGains(const Levels& l, uint8_t level, uint8_t leftBit, uint8_t rightBit) {
    Gains master = RegisterGains(l.master), source = RegisterGains(level);
    Gains g{master.left * source.left, master.right * source.right};
    if (l.sb16) {
        g.left = (l.switches & leftBit) ? g.left : 0;
        g.right = (l.switches & rightBit) ? g.right : 0;
    }
    return g;
}

Gains CdGains(const Levels& l) {
    return SourceGains(l, l.cd, 0x04, 0x02);
}
Gains LineGains(const Levels& l) {
    return SourceGains(l, l.line, 0x10, 0x08);
}
Gains MicGains(const Levels& l) {
    return SourceGains(l, l.mic, 0x01, 0x01);
}

uint64_t FrameTime(uint64_t frame) {
    return frame * 1000000 / SimAudioRate;
}

// Line in (stereo) and the microphone (mono) from the test signal or a
// recording; nothing is read when neither is heard.
void AddJacks(const Heard& heard, uint64_t first, size_t count, float* sources) {
    if (!heard.line && !heard.mic)
        return;
    for (size_t i = 0; i < count; ++i) {
        float* frame = sources + SimAudioChannels * i;
        float left = 0, right = 0, mic = 0;
        AnalogJackFrame(first + i, left, right, mic);
        if (heard.line) {
            frame[LineLeft] = left;
            frame[LineRight] = right;
        }
        if (heard.mic)
            frame[Mic] = mic;
    }
}

// The host's recording device feeds both jacks: read once a block (whether
// heard or not, so it never falls behind), line in in stereo, the
// microphone as its mono mix.
bool AddLive(uint64_t first, size_t count, float* sources) {
    mixer.live.resize(2 * count);
    if (!AnalogLiveFrames(first, count, mixer.live.data()))
        return false;
    for (size_t i = 0; i < count; ++i) {
        float* frame = sources + SimAudioChannels * i;
        frame[LineLeft] = mixer.live[2 * i];
        frame[LineRight] = mixer.live[2 * i + 1];
        frame[Mic] = (mixer.live[2 * i] + mixer.live[2 * i + 1]) / 2;
    }
    return true;
}

void AddCd(bool heard, uint64_t first, size_t count, float* sources) {
    mixer.live.assign(2 * count, 0.0f);
    CdAudioRender(first, count, heard ? mixer.live.data() : nullptr);
    for (size_t i = 0; i < count; ++i) {
        sources[SimAudioChannels * i + CdLeft] = mixer.live[2 * i];
        sources[SimAudioChannels * i + CdRight] = mixer.live[2 * i + 1];
    }
}

// The speaker's square wave: +level in the first half of each period.
void AddTone(const Tone& tone, bool open, uint64_t first, size_t count, float* sources) {
    if (tone.frequency == 0)
        return;
    for (size_t i = 0; i < count; ++i) {
        uint64_t t = FrameTime(first + i);
        if (t < tone.start || (!open && t >= tone.start + tone.duration))
            continue;
        uint64_t halfPeriods = (t - tone.start) * tone.frequency * 2 / 1000000;
        sources[SimAudioChannels * i + Speaker] += (halfPeriods & 1) ? -SpeakerLevel : SpeakerLevel;
    }
}

void AddSpeaker(uint64_t first, size_t count, float* sources) {
    const std::vector<Tone>& tones = SimTones();
    uint64_t from = FrameTime(first);
    while (mixer.toneIndex < tones.size() &&
           tones[mixer.toneIndex].start + tones[mixer.toneIndex].duration <= from)
        ++mixer.toneIndex;
    for (size_t t = mixer.toneIndex; t < tones.size(); ++t)
        AddTone(tones[t], false, first, count, sources);
    Tone current;
    if (SimSpeakerCurrent(current))
        AddTone(current, true, first, count, sources);
}

// A new set of levels: the gains move there over SimLevelRampFrames from
// where they stand (a ramp under way turns from its present gains).
void Retarget(SimMixRamp& ramp, uint64_t levels) {
    Levels l = Unpack(levels);
    Gains cd = CdGains(l), line = LineGains(l), mic = MicGains(l);
    const float target[6] = {cd.left, cd.right, line.left, line.right, mic.left, mic.right};
    for (size_t g = 0; g < 6; ++g) {
        ramp.target[g] = target[g];
        if (!ramp.started)
            ramp.gains[g] = target[g];
        ramp.step[g] = (target[g] - ramp.gains[g]) / SimLevelRampFrames;
    }
    ramp.left = ramp.started ? SimLevelRampFrames : 0;
    ramp.levels = levels;
    ramp.started = true;
}

void StepRamp(SimMixRamp& ramp) {
    --ramp.left;
    for (size_t g = 0; g < 6; ++g)
        ramp.gains[g] = ramp.left == 0 ? ramp.target[g] : ramp.gains[g] + ramp.step[g];
}

int16_t ToSample(float value) {
    return static_cast<int16_t>(RoundHalfAway(std::clamp(value, -1.0f, 32767 / 32768.0f) * 32768));
}

// Sources nobody hears need not be read (a muted CD reads no BIN).
Heard HeardAt(const Levels& l) {
    return Heard{!CdGains(l).Silent(), !LineGains(l).Silent(), !MicGains(l).Silent()};
}

void RenderSources(const Heard& heard, uint64_t first, size_t count, float* sources) {
    std::fill(sources, sources + SimAudioChannels * count, 0.0f);
    AddCd(heard.cd, first, count, sources);
    if (!AddLive(first, count, sources))
        AddJacks(heard, first, count, sources);
    AddSpeaker(first, count, sources);
}

} // namespace

void SimAudioReset(const MachineConfig& config) {
    mixer = Mixer{};
    mixer.model = config.cardModel;
    CdAudioReset(config);
}

// Asked each time the clock moves: one call, then five loads.
uint64_t SimAudioLevels() {
    const uint8_t* r = SimMixerRegisters();
    return uint64_t(r[MasterRegister]) | uint64_t(r[CdRegister]) << 8 |
           uint64_t(r[LineRegister]) << 16 | uint64_t(r[MicRegister]) << 24 |
           uint64_t(r[OutputSwitches]) << 32 | uint64_t(mixer.model == SimCardModel::Sb16) << 40;
}

void SimAudioRenderSources(uint64_t first, size_t count, float* sources) {
    RenderSources(Heard{}, first, count, sources);
}

void SimAudioRenderHeardSources(uint64_t first, size_t count, uint64_t levels, float* sources) {
    RenderSources(HeardAt(Unpack(levels)), first, count, sources);
}

void SimAudioMix(const float* sources, size_t count, uint64_t levels, SimMixRamp& ramp,
                 int16_t* stereo) {
    if (!ramp.started || levels != ramp.levels)
        Retarget(ramp, levels);
    // Silence at settled gains mixes to silence: the idle mixer's output,
    // block after block. A ramp under way steps frame by frame even so.
    if (ramp.left == 0 && std::all_of(sources, sources + SimAudioChannels * count,
                                      [](float s) { return s == 0.0f; })) {
        std::fill(stereo, stereo + 2 * count, int16_t{0});
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        if (ramp.left > 0)
            StepRamp(ramp);
        const float* f = sources + SimAudioChannels * i;
        const float* g = ramp.gains;
        float left = f[CdLeft] * g[0] + f[LineLeft] * g[2] + f[Mic] * g[4] + f[Speaker];
        float right = f[CdRight] * g[1] + f[LineRight] * g[3] + f[Mic] * g[5] + f[Speaker];
        stereo[2 * i] = ToSample(left);
        stereo[2 * i + 1] = ToSample(right);
    }
}

void SimSetAudioWarning(SimAudioWarning w) {
    warning = std::move(w);
}

void SimAudioWarn(const std::string& message) {
    if (warning)
        warning(message);
    else
        std::fputs((EscapeOutsideText(message) + "\n").c_str(), stderr);
}
