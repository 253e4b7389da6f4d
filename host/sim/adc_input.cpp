// The analogue inputs behind the DSP's ADC: microphone, CD and line in,
// chosen by mixer register 0Ch bits 1-2 at each conversion (on the SB16,
// the sources its input switches in register 3Dh turn on, summed). By
// default line in and the microphone carry a built-in test signal, a
// function of virtual time only, so every run sees the same levels;
// silence, a recording or the host's recording device can stand in its
// place. The CD input carries what the drive plays. A recording is heard
// at its own resolution and channels; only the ADC makes 8 bits of it, in
// mono, as a real card's direct ADC does.
#include "host/sim/adc_input.h"

#include "host/files/wav_reader.h"
#include "host/sim/analog_mixer.h"
#include "host/sim/cd_audio.h"
#include "host/sim/clock.h"
#include "host/sim/live_stream.h"
#include "host/sim/machine.h"
#include "host/sim/periodic_wave.h"
#include "host/sim/recording_reader.h"
#include "host/sim/resampled_recording.h"
#include "host/sim/round_half_away.h"
#include "host/sim/sound_card.h"

#include <algorithm>

#include <cmath>
#include <vector>

namespace {

// The test signal at the mixer's frames: its period is a whole number of
// frames, so each frame's pair of bytes (line in, microphone) is worked
// out once, a chunk at a time as the play reaches it.
const uint64_t TestSignalFrames = SimTestSignalPeriod * SimAudioRate / 1000000;
static_assert(SimTestSignalPeriod * SimAudioRate % 1000000 == 0, "a whole number of frames");
const uint64_t TestSignalChunk = 4410;
static_assert(TestSignalFrames % TestSignalChunk == 0, "whole chunks");

struct TestSignalTable {
    std::vector<uint8_t> bytes; // line in and the microphone, frame by frame
    std::vector<bool> filled;   // a chunk each
};

struct Inputs {
    SimInputKind kind = SimInputKind::TestSignal;
    std::shared_ptr<const WavRecording> recording;
    std::shared_ptr<SimLiveInput> live;
    SimCardModel model = SimCardModel::SbPro;
    ResampledRecording mixerReader; // each reads its own part of the file
    RecordingReader adcReader;
    LiveStream liveStream;
    TestSignalTable testSignal;
};

Inputs inputs;

const double Pi = 3.14159265358979323846;

double Ramp(double t, double start, double end, double from, double to) {
    return from + (to - from) * (t - start) / (end - start);
}

// Line in: a steady rise to full scale, a clipping peak, a fall, a quiet
// passage, then bursts.
double LineInEnvelope(double t) {
    if (t < 3.0)
        return Ramp(t, 0.0, 3.0, 0.05, 1.0);
    if (t < 4.0)
        return 1.0;
    if (t < 6.0)
        return Ramp(t, 4.0, 6.0, 1.0, 0.3);
    if (t < 8.0)
        return 0.03;
    return std::fmod(t, 0.5) < 0.25 ? 0.7 : 0.15;
}

// Microphone: quiet, speech-like syllables, a sharp clap, quiet, a swell.
double MicrophoneEnvelope(double t) {
    if (t < 2.0)
        return 0.02;
    if (t < 5.0)
        return 0.15 + 0.45 * std::fabs(std::sin(Pi * 3.0 * t));
    if (t < 5.3)
        return std::exp(-(t - 5.0) / 0.08);
    if (t < 7.0)
        return 0.03;
    return Ramp(t, 7.0, 10.0, 0.1, 0.8);
}

// A tone with an overtone out of phase, so the positive and negative
// half-waves peak differently.
double LineInWave(double seconds) {
    return std::sin(2 * Pi * 220 * seconds) + 0.35 * std::sin(2 * Pi * 440 * seconds + 0.6);
}

double MicrophoneWave(double seconds) {
    return std::sin(2 * Pi * 330 * seconds) + 0.5 * std::sin(2 * Pi * 990 * seconds + 1.3);
}

// 220 and 440 Hz repeat every 50 ms, 330 and 990 Hz every 100 ms.
double LineInWaveAt(uint64_t micros) {
    static const PeriodicWave<50000> wave(LineInWave);
    return wave.At(micros);
}

double MicrophoneWaveAt(uint64_t micros) {
    static const PeriodicWave<100000> wave(MicrophoneWave);
    return wave.At(micros);
}

uint8_t ToSample(double value) {
    int64_t sample = RoundHalfAway(SimAdcRestSample + 127.0 * value);
    return static_cast<uint8_t>(sample < 0 ? 0 : sample > 255 ? 255 : sample);
}

SimInputJack SelectedJack() {
    switch ((SimMixerRegister(0x0C) >> 1) & 3) {
    case 1:
        return SimInputJack::Cd;
    case 3:
        return SimInputJack::LineIn;
    default:
        return SimInputJack::Microphone;
    }
}

// The recording's frame at a moment.
uint64_t RecordingFrameAt(uint64_t micros, uint32_t rate) {
    return micros / 1000000 * rate + micros % 1000000 * rate / 1000000;
}

const WavRecording* Recording() {
    return inputs.kind == SimInputKind::Recording ? inputs.recording.get() : nullptr;
}

} // namespace

uint8_t SimTestSignal(SimInputJack jack, uint64_t micros) {
    double t = static_cast<double>(micros % SimTestSignalPeriod) / 1e6;
    switch (jack) {
    case SimInputJack::LineIn:
        return ToSample(LineInEnvelope(t) * LineInWaveAt(micros));
    case SimInputJack::Microphone:
        return ToSample(MicrophoneEnvelope(t) * MicrophoneWaveAt(micros));
    case SimInputJack::Cd:
        break;
    }
    return SimAdcRestSample;
}

namespace {

// A sample of a file's, in the ADC's 8 bits: an 8-bit one as it is, a
// 16-bit one's high byte (0 at 128).
unsigned AdcByteOf(float value, uint16_t bits) {
    if (bits == 8)
        return static_cast<unsigned>(std::lround(value * 128 + 128));
    return static_cast<unsigned>((std::lround(value * 32768) + 32768) >> 8);
}

// The ADC's 8 bits of a recording at a moment, mono (both sides averaged):
// what the ADC has always read of a file, so a file of FFh reads FFh.
uint8_t RecordingByte(const WavRecording& recording, uint64_t micros) {
    float left = 0, right = 0;
    inputs.adcReader.Frame(recording, RecordingFrameAt(micros, recording.sampleRate), left, right);
    return static_cast<uint8_t>(
        (AdcByteOf(left, recording.bits) + AdcByteOf(right, recording.bits)) / 2);
}

// A line-in or microphone sample as the ADC converts it (no live input).
uint8_t JackByte(SimInputJack jack, uint64_t micros) {
    if (jack == SimInputJack::Cd)
        return SimAdcRestSample;
    if (const WavRecording* recording = Recording())
        return RecordingByte(*recording, micros);
    if (inputs.kind != SimInputKind::TestSignal)
        return SimAdcRestSample;
    return SimTestSignal(jack, micros);
}

float FromByte(uint8_t byte) {
    return static_cast<float>(byte - SimAdcRestSample) / 127.0f;
}

} // namespace

namespace {

// Frame k * TestSignalFrames + r falls at k periods and r's microsecond:
// the same bytes as the signal at that moment.
const uint8_t* TestSignalPair(uint64_t frame) {
    TestSignalTable& table = inputs.testSignal;
    if (table.bytes.empty()) {
        table.bytes.resize(2 * TestSignalFrames);
        table.filled.assign(TestSignalFrames / TestSignalChunk, false);
    }
    // Within one period the indices fit any size_t, the page's 32 bits too.
    size_t r = static_cast<size_t>(frame % TestSignalFrames);
    size_t chunk = r / TestSignalChunk;
    if (!table.filled[chunk]) {
        for (size_t f = chunk * TestSignalChunk; f < (chunk + 1) * TestSignalChunk; ++f) {
            uint64_t micros = uint64_t{f} * 1000000 / SimAudioRate;
            table.bytes[2 * f] = SimTestSignal(SimInputJack::LineIn, micros);
            table.bytes[2 * f + 1] = SimTestSignal(SimInputJack::Microphone, micros);
        }
        table.filled[chunk] = true;
    }
    return &table.bytes[2 * r];
}

} // namespace

void AnalogJackFrame(uint64_t frame, float& lineLeft, float& lineRight, float& mic) {
    if (const WavRecording* recording = Recording()) {
        inputs.mixerReader.Frame(*recording, frame, lineLeft, lineRight);
        mic = (lineLeft + lineRight) / 2;
        return;
    }
    if (inputs.kind != SimInputKind::TestSignal) {
        lineLeft = lineRight = mic = 0;
        return;
    }
    const uint8_t* pair = TestSignalPair(frame);
    lineLeft = lineRight = FromByte(pair[0]);
    mic = FromByte(pair[1]);
}

bool AnalogLiveFrames(uint64_t first, size_t count, float* stereo) {
    if (inputs.kind != SimInputKind::Live || !inputs.live)
        return false;
    inputs.liveStream.Frames(first, count, stereo);
    return true;
}

namespace {

uint64_t OutputFrameNow() {
    uint64_t now = SimNow();
    return now / 1000000 * SimAudioRate + now % 1000000 * SimAudioRate / 1000000;
}

// A jack's signal for the ADC, left and right.
void JackNow(SimInputJack jack, float& left, float& right) {
    if (jack == SimInputJack::Cd) {
        SimCdAudioNow(left, right);
    } else if (float frame[2]; AnalogLiveFrames(OutputFrameNow(), 1, frame)) {
        left = frame[0];
        right = frame[1];
        if (jack == SimInputJack::Microphone)
            left = right = (left + right) / 2;
    } else {
        left = right = FromByte(JackByte(jack, SimNow()));
    }
}

uint8_t ToAdc(float value) {
    int64_t sample = RoundHalfAway(SimAdcRestSample + 127.0 * std::clamp(value, -1.0f, 1.0f));
    return static_cast<uint8_t>(std::clamp<int64_t>(sample, 0, 255));
}

// The SB16's left input switches: bit 0 microphone, 1 CD right, 2 CD left,
// 3 line right, 4 line left (5 and 6, FM, carry nothing here).
float Sb16AdcInput() {
    uint8_t switches = SimMixerRegister(0x3D);
    float sum = 0, left = 0, right = 0;
    if (switches & 0x01) {
        JackNow(SimInputJack::Microphone, left, right);
        sum += left;
    }
    if (switches & 0x06) {
        JackNow(SimInputJack::Cd, left, right);
        sum += ((switches & 0x04) ? left : 0) + ((switches & 0x02) ? right : 0);
    }
    if (switches & 0x18) {
        JackNow(SimInputJack::LineIn, left, right);
        sum += ((switches & 0x10) ? left : 0) + ((switches & 0x08) ? right : 0);
    }
    return sum;
}

} // namespace

uint8_t SimInputSample() {
    if (inputs.model == SimCardModel::Sb16)
        return ToAdc(Sb16AdcInput());
    SimInputJack jack = SelectedJack();
    if (jack != SimInputJack::Cd && inputs.kind != SimInputKind::Live)
        return JackByte(jack, SimNow());
    float left = 0, right = 0;
    JackNow(jack, left, right);
    return ToAdc((left + right) / 2);
}

void SimInputReset(const MachineConfig& config) {
    inputs = Inputs{config.input, config.recording, config.live, config.cardModel, {}, {}, {}, {}};
    inputs.liveStream.Reset(inputs.live.get());
    SimSetAdcSource(SimInputSample);
}
