// Where the simulated card's output goes: a sound device, a WAV file or
// nowhere. The program's thread writes the card's sources in program time
// and each output mixes them (SimAudioMix, the card's one mix) at the
// levels the program last wrote: a sound device at its own end, so a level
// change is heard at once however much is queued; a file as they come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // The sources before the mixer's levels (SimAudioRenderSources:
    // SimAudioChannels floats a frame), frame after frame.
    virtual void WriteSources(const float* sources, size_t frames) = 0;
    // Each new set of levels (SimAudioLevels) as the program writes it;
    // the first before any sources.
    virtual void SetLevels(uint64_t levels) = 0;
    // Whether the next block needs the sources its levels mute now too: a
    // device's (a level may rise while they are queued) and a ramping
    // mix's (a muted source still fades out); else they stay silent.
    virtual bool NeedsMutedSources() const { return true; }
    // The pump has rendered up to the program's time (after a stall: all
    // that it left, at once).
    virtual void Rendered() {}
    // A line for --audio-stats beside the underruns ("" for none).
    virtual std::string Stats() const { return ""; }
    // Times the device found nothing to play (0 for a file).
    virtual uint64_t Underruns() const { return 0; }
    // Whether a listener hears it (a device that works).
    virtual bool Audible() const { return false; }
    virtual void Close() {}
};

// A WAV file written as the frames come; nullptr with the reason when it
// cannot be created. A paced one holds the program to real time (a run
// that records the host's recording device must wait for its sound).
std::unique_ptr<AudioOutput> OpenWavOutput(const std::string& path, bool paced, std::string& error);
// The system's default sound device through SDL; nullptr with the reason
// when there is none. A paced output holds the program back to the
// device's pace; else frames that find the device's queue full are dropped.
std::unique_ptr<AudioOutput> OpenDeviceOutput(bool paced, std::string& error);
