#include "host/audio/audio_pump.h"

#include "host/sim/analog_mixer.h"
#include "host/sim/clock.h"
#include "host/sim/sound_card.h"

#include <vector>

namespace {

// 256 frames (5.8 ms): a level change takes effect at the next block. A
// long stretch of program time is rendered block by block too, so a paced
// output and a live input go along frame for frame.
const uint64_t BlockFrames = 256;

struct Pump {
    std::unique_ptr<AudioOutput> output;
    uint64_t rendered = 0; // frames handed to the output
    std::vector<float> sources;
    uint64_t levels = 0; // the last handed to the output
    uint64_t underruns = 0;
    std::string stats;
    uint64_t nextBlockAt = 0;  // program time when a block is due
    uint32_t mixerChanges = 0; // SimMixerChanges() when the levels were last looked at
};

Pump pump;

uint64_t FramesNow() {
    uint64_t now = SimNow();
    return now / 1000000 * SimAudioRate + now % 1000000 * SimAudioRate / 1000000;
}

// The program time at which FramesNow() reaches frame: the clock moves
// with every port access, so most moves need only this comparison.
uint64_t TimeOfFrame(uint64_t frame) {
    uint64_t rest = frame % SimAudioRate;
    return frame / SimAudioRate * 1000000 + (rest * 1000000 + SimAudioRate - 1) / SimAudioRate;
}

// The levels go to the output as soon as the program writes them, not
// with the next block (a device applies them at its end).
void PublishLevels() {
    uint64_t levels = SimAudioLevels();
    if (levels != pump.levels) {
        pump.levels = levels;
        pump.output->SetLevels(levels);
    }
}

// Each block of sources goes out with the levels the registers hold when
// it is rendered.
void RenderUpTo(uint64_t frame) {
    PublishLevels();
    while (pump.rendered < frame) {
        size_t count = static_cast<size_t>(std::min(frame - pump.rendered, BlockFrames));
        pump.sources.resize(SimAudioChannels * count);
        if (pump.output->NeedsMutedSources())
            SimAudioRenderSources(pump.rendered, count, pump.sources.data());
        else
            SimAudioRenderHeardSources(pump.rendered, count, pump.levels, pump.sources.data());
        pump.rendered += count;
        pump.output->WriteSources(pump.sources.data(), count);
    }
}

void OnClock() {
    if (pump.output && SimMixerChanges() != pump.mixerChanges) {
        pump.mixerChanges = SimMixerChanges();
        PublishLevels();
    }
    if (SimNow() >= pump.nextBlockAt) {
        uint64_t frame = FramesNow();
        if (pump.output && frame >= pump.rendered + BlockFrames) {
            RenderUpTo(frame - frame % BlockFrames);
            pump.output->Rendered();
        }
        pump.nextBlockAt = TimeOfFrame(pump.rendered + BlockFrames);
    }
    // Until then the clock moves without calling here (the card wakes it
    // when the mixer changes).
    SimClockObserveAt(pump.nextBlockAt);
}

} // namespace

void AudioPumpStart(std::unique_ptr<AudioOutput> output) {
    pump = Pump{};
    pump.output = std::move(output);
    pump.rendered = FramesNow();
    if (pump.output) {
        pump.mixerChanges = SimMixerChanges();
        pump.levels = SimAudioLevels();
        pump.output->SetLevels(pump.levels);
    }
    // Without an output nothing needs to hear the clock move.
    SimSetClockObserver(pump.output ? OnClock : nullptr);
}

void AudioPumpFinish() {
    SimSetClockObserver(nullptr);
    if (!pump.output)
        return;
    RenderUpTo(FramesNow());
    pump.output->Close();
    pump.underruns = pump.output->Underruns();
    pump.stats = pump.output->Stats();
    pump.output.reset();
}

uint64_t AudioPumpUnderruns() {
    return pump.output ? pump.output->Underruns() : pump.underruns;
}

std::string AudioPumpStats() {
    return pump.output ? pump.output->Stats() : pump.stats;
}
