// The card's output for the page: the audio pump renders it as program time
// passes (the simulated PC's own mix) into a queue the page's script takes
// from and posts to its AudioWorklet.
#include "host/audio/audio_pump.h"
#include "host/audio/program_mix.h"
#include "host/sim/analog_mixer.h"
#include "host/web/web_exports.h"

#include <algorithm>
#include <deque>
#include <emscripten.h>
#include <memory>
#include <vector>

namespace {

// Frames kept for the page at most (two seconds): a page that stops taking
// them (a hidden tab) loses the oldest, never grows without end.
const size_t MaxQueuedFrames = 2 * SimAudioRate;

std::deque<int16_t> queued; // stereo samples
std::vector<float> handed;  // the last frames handed to the page, -1..1
size_t takenFrames = 0;     // how many the page took last
bool takenSilent = false;   // and whether all were silence: then none were handed
bool pumping = false;

class PageOutput : public AudioOutput {
  public:
    void SetLevels(uint64_t levels) override { mix_.SetLevels(levels); }
    bool NeedsMutedSources() const override { return mix_.Ramping(); }
    void WriteSources(const float* sources, size_t frames) override {
        const int16_t* stereo = mix_.Mix(sources, frames);
        queued.insert(queued.end(), stereo, stereo + 2 * frames);
        while (queued.size() > 2 * MaxQueuedFrames)
            queued.pop_front();
    }

  private:
    ProgramMix mix_;
};

} // namespace

void WebAudioStart() {
    queued.clear();
    AudioPumpStart(std::make_unique<PageOutput>());
    pumping = true;
}

void WebAudioStop() {
    if (pumping)
        AudioPumpFinish();
    pumping = false;
}

extern "C" {

// Takes up to maxFrames queued frames as floats (left, right); answers
// where they are and sets the count through WebAudioTaken. Frames that are
// all silence (the idle mixer's) are only counted: WebAudioTakenSilent
// says so, and nothing is handed, so the page need not look at them.
EMSCRIPTEN_KEEPALIVE float* WebAudioTake(int maxFrames) {
    size_t frames = std::min(queued.size() / 2, static_cast<size_t>(std::max(maxFrames, 0)));
    auto end = queued.begin() + static_cast<long>(2 * frames);
    takenFrames = frames;
    takenSilent = std::all_of(queued.begin(), end, [](int16_t sample) { return sample == 0; });
    handed.resize(takenSilent ? 0 : 2 * frames);
    for (size_t i = 0; i < handed.size(); ++i)
        handed[i] = static_cast<float>(queued[i]) / 32768.0f;
    queued.erase(queued.begin(), end);
    return handed.data();
}

EMSCRIPTEN_KEEPALIVE int WebAudioTaken() {
    return static_cast<int>(takenFrames);
}

EMSCRIPTEN_KEEPALIVE int WebAudioTakenSilent() {
    return takenSilent ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int WebAudioQueued() {
    return static_cast<int>(queued.size() / 2);
}

} // extern "C"
