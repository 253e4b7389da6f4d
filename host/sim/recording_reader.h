// Reads a recording's frames through a small buffer, as line in and the
// microphone play it: frame n of the loop, left and right in -1..1 at the
// file's own resolution (a mono file gives the same on both sides).
#pragma once

#include "host/files/wav_reader.h"

class RecordingReader {
  public:
    void Frame(const WavRecording& recording, uint64_t n, float& left, float& right);
    void Reset() { *this = RecordingReader{}; }

  private:
    bool Fill(const WavRecording& recording, uint64_t frame);
    const WavRecording* of_ = nullptr;
    std::vector<uint8_t> buffer_;
    uint64_t firstFrame_ = 0;
    size_t framesHeld_ = 0;
    bool silent_ = false, reported_ = false;
};
