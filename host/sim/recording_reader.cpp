/*
 * Decodes one frame at a time out of a buffered run of the file. Frame wraps its number to the
 * loop, calls Fill when the run held does not cover it, then converts the bytes. A failed read
 * still counts as held, but silent, so the same stretch is not read again for each frame.
 */
#include "host/sim/recording_reader.h"
#include "host/files/wav_reader.h"
#include "host/sim/analog_mixer.h"

#include <algorithm>

namespace {

// About 0.1 s of CD-quality stereo a read.
const size_t BufferBytes = 16384;

float Sample(const uint8_t* at, uint16_t bits) {
    // 8-bit samples are unsigned around 128: 0 gives -1, 255 about 0.992.
    if (bits == 8)
        return static_cast<float>(int(at[0]) - 128) / 128.0f;
    return static_cast<float>(static_cast<int16_t>(at[0] | (at[1] << 8))) / 32768.0f;
}

} // namespace

bool RecordingReader::Fill(const WavRecording& recording, uint64_t frame) {
    size_t frameBytes = recording.FrameBytes();
    // Stops at the recording's end: with 4-byte frames, 1,000 left fill 4,000 bytes, not 16,384.
    size_t frames =
        static_cast<size_t>(std::min<uint64_t>(BufferBytes / frameBytes, recording.frames - frame));
    buffer_.resize(frames * frameBytes);
    of_ = &recording;
    firstFrame_ = frame;
    // What cannot be read is silence until the loop comes round again.
    framesHeld_ = frames;
    silent_ = false;
    std::string error;
    if (!recording.source->Read(recording.dataOffset + frame * frameBytes, buffer_.size(),
                                buffer_.data(), error)) {
        if (!reported_)
            SimAudioWarn("cannot read " + recording.name + ": " + error +
                         "; line in plays silence there");
        reported_ = true;
        silent_ = true;
    }
    return !silent_;
}

void RecordingReader::Frame(const WavRecording& recording, uint64_t n, float& left, float& right) {
    left = right = 0;
    if (recording.frames == 0 || !recording.source)
        return;
    uint64_t frame = n % recording.frames;
    // The recording is known by its address, so one changed in place needs Reset.
    bool held = of_ == &recording && frame >= firstFrame_ && frame - firstFrame_ < framesHeld_;
    if ((!held && !Fill(recording, frame)) || silent_)
        return;
    const uint8_t* at = buffer_.data() + (frame - firstFrame_) * recording.FrameBytes();
    left = Sample(at, recording.bits);
    right = recording.channels == 2 ? Sample(at + recording.bits / 8, recording.bits) : left;
}
