// libFuzzer target: any bytes as a WAV file. It is either refused with a
// message or gives a recording the ADC can play: a rate and samples.
#include "host/sim/sim.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    SimRecording recording;
    std::string error;
    bool ok = SimParseWav(bytes, recording, error);
    if (ok &&
        (recording.sampleRate == 0 || recording.samples.empty() || recording.samples.size() > size))
        std::abort();
    if (!ok && error.empty())
        std::abort();
    return 0;
}
