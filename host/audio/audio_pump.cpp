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
    std::vector<int16_t> buffer;
    std::vector<float> sources;
    bool mixesAtEnd = false;
    uint64_t levels = 0;
    uint64_t underruns = 0;
    std::string stats;
    bool audible = false;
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

void RenderUpTo(uint64_t frame) {
    while (pump.rendered < frame) {
        size_t count = static_cast<size_t>(std::min(frame - pump.rendered, BlockFrames));
        if (pump.mixesAtEnd) {
            pump.sources.resize(SimAudioChannels * count);
            if (pump.output->NeedsMutedSources())
                SimAudioRenderSources(pump.rendered, count, pump.sources.data());
            else
                SimAudioRenderHeardSources(pump.rendered, count, pump.levels, pump.sources.data());
            pump.rendered += count;
            pump.output->WriteSources(pump.sources.data(), count);
            continue;
        }
        pump.buffer.resize(2 * count);
        SimAudioRender(pump.rendered, count, pump.buffer.data());
        pump.rendered += count;
        pump.output->Write(pump.buffer.data(), count);
    }
}

// The levels go to an output that mixes at its end as soon as the program
// writes them, not with the next block.
void PublishLevels() {
    uint64_t levels = SimAudioLevels();
    if (levels != pump.levels) {
        pump.levels = levels;
        pump.output->SetLevels(levels);
    }
}

void OnClock() {
    if (pump.output && pump.mixesAtEnd && SimMixerChanges() != pump.mixerChanges) {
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
    pump.audible = pump.output && pump.output->Audible();
    pump.mixesAtEnd = pump.output && pump.output->MixesAtItsEnd();
    if (pump.mixesAtEnd) {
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
    pump.audible = pump.output->Audible();
    pump.output.reset();
}

uint64_t AudioPumpUnderruns() {
    return pump.output ? pump.output->Underruns() : pump.underruns;
}

std::string AudioPumpStats() {
    return pump.output ? pump.output->Stats() : pump.stats;
}

bool AudioPumpAudible() {
    return pump.output ? pump.output->Audible() : pump.audible;
}
