// libFuzzer target: any bytes as a WAV file. It is either refused with a
// message or gives a recording line in can play: a rate and frames that
// lie inside the file, each readable, at its own rate and resampled to the
// output's, across the loop's seam.
#include "host/files/wav_reader.h"
#include "host/sim/recording_reader.h"
#include "host/sim/resampled_recording.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    WavRecording recording;
    std::string error;
    bool ok = ParseWav(bytes, recording, error);
    if (!ok && error.empty())
        std::abort();
    if (!ok)
        return 0;
    if (recording.sampleRate == 0 || recording.frames == 0 ||
        recording.dataOffset + recording.frames * recording.FrameBytes() > size)
        std::abort();
    RecordingReader reader;
    float left = 0, right = 0;
    for (uint64_t n : {uint64_t{0}, recording.frames - 1, recording.frames}) {
        reader.Frame(recording, n, left, right);
        if (left < -1.0f || left >= 1.0f || right < -1.0f || right >= 1.0f)
            std::abort();
    }
    // The resampler's ringing may pass full scale a little, never far.
    ResampledRecording resampled;
    for (uint64_t n = 0; n < 64; ++n) {
        resampled.Frame(recording, n, left, right);
        if (!(left > -2.0f && left < 2.0f && right > -2.0f && right < 2.0f))
            std::abort();
    }
    return 0;
}
