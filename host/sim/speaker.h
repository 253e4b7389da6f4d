// The simulated PC speaker: the tones it sounds, in virtual time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Tone {
    uint16_t frequency;
    uint64_t start;    // microseconds
    uint64_t duration; // microseconds
};
void SimSpeakerReset();
void SimSpeakerOn(uint16_t frequency);
void SimSpeakerOff();
const std::vector<Tone>& SimTones();
bool SimSpeakerSounding();
// The tone sounding now (duration 0); false when the speaker is silent.
bool SimSpeakerCurrent(Tone& tone);
// Called with each tone's frequency as it starts (the terminal's bell).
void SimSetSpeakerObserver(std::function<void(uint16_t frequency)> observer);
