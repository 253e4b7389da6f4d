// Reading back what --audio=FILE.wav recorded, and measuring it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Recording {
    uint32_t rate = 0;
    std::vector<int16_t> left, right;
    bool ok = false; // a 16-bit stereo PCM WAV
};
Recording ReadRecording(const std::string& path);

// Measures over frames [first, last) of one channel.
int Peak(const std::vector<int16_t>& samples, size_t first, size_t last);
// Rising zero crossings per second.
double CrossingRate(const std::vector<int16_t>& samples, size_t first, size_t last, uint32_t rate);
// The first and one past the last frame that is not silent; {0, 0} if none.
std::pair<size_t, size_t> SoundingSpan(const std::vector<int16_t>& samples);

// A one-track CUE/BIN disc in dir of seconds of a 1 kHz tone at amplitude,
// left and right alike; answers the CUE sheet's path.
std::string WriteToneDisc(const std::string& dir, int seconds, int amplitude);
// A 16-bit WAV file of seconds of a tone per channel (one or two).
void WriteToneWav(const std::string& path, int seconds, uint32_t rate,
                  const std::vector<double>& hertz, int amplitude);
// The largest change from one sample to the next over frames [first, last).
int LargestStep(const std::vector<int16_t>& samples, size_t first, size_t last);
