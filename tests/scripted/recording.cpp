/*
 * Turns a recorded WAV file into two channels of samples, measures them, and writes tone files for
 * use as test input. ReadRecording unpacks header fields and samples with Le, and its vectors suit
 * Peak, CrossingRate, SoundingSpan and LargestStep, which take one channel at a time and count in
 * frames. The two writers go the other way through ToneSample and Put, low byte first as Le
 * expects.
 */
#include "tests/scripted/recording.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Builds the value from its highest byte down, so the bytes 44 AC give 0xAC44, which is 44100.
// There is no bounds check: the caller makes sure that at + bytes stays inside b.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}

} // namespace

Recording ReadRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Recording r;
    // The size test must come first, because the header reads here and below reach up to byte 43.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0 || Le(b, 20, 2) != 1 || Le(b, 22, 2) != 2 ||
        Le(b, 34, 2) != 16 || std::memcmp(b.data() + 36, "data", 4) != 0)
        return r;
    r.rate = Le(b, 24, 4);
    // A file cut short is read as far as it goes; the size comparison at the end then leaves ok
    // false.
    size_t bytes = std::min<size_t>(Le(b, 40, 4), b.size() - 44);
    for (size_t at = 44; at + 4 <= 44 + bytes; at += 4) {
        r.left.push_back(static_cast<int16_t>(Le(b, at, 2)));
        r.right.push_back(static_cast<int16_t>(Le(b, at + 2, 2)));
    }
    // The RIFF size does not count the first 8 of the 44 header bytes, hence 36.
    r.ok = Le(b, 40, 4) == bytes && Le(b, 4, 4) == 36 + bytes;
    return r;
}

int Peak(const std::vector<int16_t>& samples, size_t first, size_t last) {
    int peak = 0;
    // Widened to int before abs, so -32768 counts as 32768.
    for (size_t i = first; i < last && i < samples.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

double CrossingRate(const std::vector<int16_t>& samples, size_t first, size_t last, uint32_t rate) {
    last = std::min(last, samples.size());
    // Also keeps last - first from wrapping when the range starts past the end.
    if (last <= first + 1)
        return 0;
    int crossings = 0;
    // Samples -1, 1, -1, 1 at 8000 a second have two rises in four frames: 2 * 8000 / 4 = 4000.
    for (size_t i = first + 1; i < last; ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return crossings * static_cast<double>(rate) / static_cast<double>(last - first);
}

std::pair<size_t, size_t> SoundingSpan(const std::vector<int16_t>& samples) {
    size_t first = 0, last = samples.size();
    while (first < last && samples[first] == 0)
        ++first;
    while (last > first && samples[last - 1] == 0)
        --last;
    return first < last ? std::make_pair(first, last) : std::make_pair(size_t{0}, size_t{0});
}

namespace {

const double Pi = 3.14159265358979323846;

void Put(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>(v >> (8 * i)));
}

// The amplitude must not exceed 32767, or the cast no longer holds the peak.
int16_t ToneSample(double hertz, size_t n, uint32_t rate, int amplitude) {
    return static_cast<int16_t>(
        std::lround(amplitude * std::sin(2 * Pi * hertz * static_cast<double>(n) / rate)));
}

} // namespace

std::string WriteToneDisc(const std::string& dir, int seconds, int amplitude) {
    std::ofstream bin(dir + "/tone.bin", std::ios::binary);
    size_t frames = static_cast<size_t>(seconds) * 44100;
    for (size_t n = 0; n < frames; ++n) {
        auto v = static_cast<uint16_t>(ToneSample(1000.0, n, 44100, amplitude));
        Put(bin, v, 2);
        Put(bin, v, 2);
    }
    std::ofstream(dir + "/tone.cue")
        << "FILE \"tone.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    return dir + "/tone.cue";
}

void WriteToneWav(const std::string& path, int seconds, uint32_t rate,
                  const std::vector<double>& hertz, int amplitude) {
    std::ofstream out(path, std::ios::binary);
    uint32_t channels = static_cast<uint32_t>(hertz.size());
    uint32_t frames = static_cast<uint32_t>(seconds) * rate;
    // The sizes are 32-bit fields; one second of stereo at 44100 gives 176400 data bytes.
    uint32_t dataBytes = frames * channels * 2;
    out << "RIFF";
    Put(out, 36 + dataBytes, 4);
    out << "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, rate * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    out << "data";
    Put(out, dataBytes, 4);
    for (size_t n = 0; n < frames; ++n)
        for (double h : hertz)
            Put(out, static_cast<uint16_t>(ToneSample(h, n, rate, amplitude)), 2);
}

int LargestStep(const std::vector<int16_t>& samples, size_t first, size_t last) {
    int largest = 0;
    // When first is above 0, the step into the range from sample first - 1 counts too.
    for (size_t n = std::max<size_t>(first, 1); n < last && n < samples.size(); ++n)
        largest = std::max(largest, std::abs(int(samples[n]) - int(samples[n - 1])));
    return largest;
}
