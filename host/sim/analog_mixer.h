// The card's analogue output: the CD, line in and the microphone through
// the mixer registers, and the PC speaker beside them at a fixed level, as
// 44.1 kHz 16-bit stereo frames. Frame n sounds at n * 1000000 / 44100
// microseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct MachineConfig;

const uint32_t SimAudioRate = 44100;
void SimAudioReset(const MachineConfig& config);
// The output in two steps, so a sound device can apply the levels at its
// own end (a level change is heard at once, however much sound is queued):
// the sources before the mixer's levels, SimAudioChannels floats a frame
// (CD left, right, line in left, right, microphone, speaker), for frames
// [first, first + count), rendered in order, each once, up to no later
// than SimNow(); and the levels the registers hold now, packed into one
// word, for SimAudioMix.
const size_t SimAudioChannels = 6;
void SimAudioRenderSources(uint64_t first, size_t count, float* sources);
// The same with the sources that levels mute left silent (not worked out).
void SimAudioRenderHeardSources(uint64_t first, size_t count, uint64_t levels, float* sources);
uint64_t SimAudioLevels();
// What a mix carries from one call to the next: the gains it applies, so
// a level change is ramped over SimLevelRampFrames instead of stepping
// (no click). The first levels a fresh ramp sees apply at once.
struct SimMixRamp {
    float gains[6] = {};  // CD, line in, microphone: left and right
    float step[6] = {};   // a frame's change while ramping
    float target[6] = {}; // where the ramp ends
    size_t left = 0;      // frames of the ramp still to go
    uint64_t levels = 0;
    bool started = false;
};
const size_t SimLevelRampFrames = 220; // 5 ms
// Mixes sources at levels into stereo, ramping from the levels ramp last
// had; uses no machine state (any thread). The one mix of the card: the
// sound device and the WAV file both hear it.
void SimAudioMix(const float* sources, size_t count, uint64_t levels, SimMixRamp& ramp,
                 int16_t* stereo);
// Problems of the sound path (a BIN that cannot be read, a device lost)
// are reported here once each; by default on stderr.
typedef std::function<void(const std::string& message)> SimAudioWarning;
void SimSetAudioWarning(SimAudioWarning warning);
void SimAudioWarn(const std::string& message);
