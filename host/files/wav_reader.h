// RIFF WAVE recordings for line in and the microphone: PCM, 8 or 16 bits,
// one or two channels, kept as the file has them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where a recording's bytes are: the file, read as it plays (a recording of
// any length costs a few kilobytes), or memory.
struct PcmSource {
    virtual ~PcmSource() = default;
    // Fills out with bytes [offset, offset + bytes); false where it cannot.
    virtual bool Read(uint64_t offset, size_t bytes, uint8_t* out, std::string& error) const = 0;
};
// A recording at its own rate, channels and resolution: its frames as the
// file holds them (8-bit unsigned or 16-bit signed little-endian PCM, one
// or two channels).
struct WavRecording {
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    uint64_t frames = 0;
    uint64_t dataOffset = 0; // of the first frame in source
    std::string name;        // for messages
    std::shared_ptr<const PcmSource> source;
    size_t FrameBytes() const { return size_t(channels) * bits / 8; }
};

// Opens an 8- or 16-bit PCM WAV file, mono or stereo, as a recording that
// reads its frames from the file as they play. Answers false with a
// one-line reason for anything else ("no such file", "no fmt chunk"),
// which the caller puts after the path it names.
bool ReadWavFile(const std::string& path, WavRecording& recording, std::string& error);
// The same for a file held in memory (the recording keeps a copy).
bool ParseWav(const std::vector<uint8_t>& bytes, WavRecording& recording, std::string& error);
