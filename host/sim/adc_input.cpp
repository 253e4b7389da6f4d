// The analogue inputs behind the DSP's ADC: microphone, CD and line in,
// chosen by mixer register 0Ch bits 1-2 at each conversion. By default line
// in and the microphone carry a built-in test signal, a function of virtual
// time only, so every run sees the same levels; silence or a recording can
// stand in its place. The CD input is silent.
#include "host/sim/sim.h"

#include <cmath>

namespace {

struct Inputs {
    SimInputKind kind = SimInputKind::TestSignal;
    std::shared_ptr<const SimRecording> recording;
};

Inputs inputs;

const uint8_t RestSample = 0x7F;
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

uint8_t ToSample(double value) {
    long sample = std::lround(RestSample + 127.0 * value);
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

uint8_t RecordingSample(const SimRecording& recording, uint64_t micros) {
    if (recording.samples.empty() || recording.sampleRate == 0)
        return RestSample;
    uint64_t frame =
        micros / 1000000 * recording.sampleRate + micros % 1000000 * recording.sampleRate / 1000000;
    return recording.samples[frame % recording.samples.size()];
}

} // namespace

uint8_t SimTestSignal(SimInputJack jack, uint64_t micros) {
    double seconds = static_cast<double>(micros) / 1e6;
    double t = static_cast<double>(micros % SimTestSignalPeriod) / 1e6;
    switch (jack) {
    case SimInputJack::LineIn:
        return ToSample(LineInEnvelope(t) * LineInWave(seconds));
    case SimInputJack::Microphone:
        return ToSample(MicrophoneEnvelope(t) * MicrophoneWave(seconds));
    case SimInputJack::Cd:
        break;
    }
    return RestSample;
}

uint8_t SimInputSample() {
    SimInputJack jack = SelectedJack();
    if (jack == SimInputJack::Cd || inputs.kind == SimInputKind::Silence)
        return RestSample;
    if (inputs.kind == SimInputKind::Recording)
        return inputs.recording ? RecordingSample(*inputs.recording, SimNow()) : RestSample;
    return SimTestSignal(jack, SimNow());
}

void SimInputReset(const MachineConfig& config) {
    inputs = Inputs{config.input, config.recording};
    SimSetAdcSource(SimInputSample);
}
