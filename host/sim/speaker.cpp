// The PC speaker, as a record of the tones it sounded.
#include "host/sim/speaker.h"

#include "host/sim/clock.h"

namespace {

struct Speaker {
    bool sounding = false;
    uint16_t frequency = 0;
    uint64_t start = 0;
    std::vector<Tone> tones;
};

Speaker speaker;
std::function<void(uint16_t)> observer;

// Records the sounding tone with its length up to now; in silence it adds nothing, so a repeated
// SimSpeakerOff is harmless.
void Finish() {
    if (speaker.sounding)
        speaker.tones.push_back(Tone{speaker.frequency, speaker.start, SimNow() - speaker.start});
    speaker.sounding = false;
}

} // namespace

// Drops the recorded tones, but the observer lives outside Speaker and stays set.
void SimSpeakerReset() {
    speaker = Speaker{};
}

void SimSpeakerOn(uint16_t frequency) {
    // A new tone ends the one before: on at 1000 and again at 1500 records 500 microseconds for
    // the first.
    Finish();
    speaker.sounding = true;
    speaker.frequency = frequency;
    speaker.start = SimNow();
    if (observer)
        observer(frequency);
}

void SimSpeakerOff() {
    Finish();
}

const std::vector<Tone>& SimTones() {
    return speaker.tones;
}

bool SimSpeakerSounding() {
    return speaker.sounding;
}

bool SimSpeakerCurrent(Tone& tone) {
    if (!speaker.sounding)
        return false;
    tone = Tone{speaker.frequency, speaker.start, 0};
    return true;
}

void SimSetSpeakerObserver(std::function<void(uint16_t frequency)> callback) {
    observer = std::move(callback);
}
