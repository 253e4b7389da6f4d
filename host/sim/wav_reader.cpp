// RIFF WAVE files for the simulated inputs: PCM, 8 or 16 bits, one or two
// channels, turned into the ADC's 8-bit unsigned mono.
#include "host/files/file_reading.h"
#include "host/sim/sim.h"

#include <cstring>

namespace {

const uint16_t FormatPcm = 0x0001;
const uint16_t FormatExtensible = 0xFFFE;
const size_t RiffHeaderSize = 12;
const size_t ChunkHeaderSize = 8;
const size_t FmtMinimumSize = 16;
const size_t ExtensibleFmtSize = 40;
// Half an hour of CD-quality stereo; the ADC keeps a quarter of it.
const size_t MaxWavBytes = 320u << 20;

// Little-endian, with no bounds check: the caller must know that at + 1 lies inside b. Bytes 44h
// ACh give AC44h, a rate of 44100.
uint16_t Word(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t Long(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(Word(b, at)) | (static_cast<uint32_t>(Word(b, at + 2)) << 16);
}

// Compares exactly four bytes, so the blank in "fmt " counts.
bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

bool Fail(std::string& error, const std::string& reason) {
    error = reason;
    return false;
}

// The caller has checked that size bytes from at lie in the file, so the two size tests here are
// enough to cover the offsets read. On failure f may be half filled and must not be used.
bool ReadFormat(const std::vector<uint8_t>& b, size_t at, uint32_t size, Format& f,
                std::string& error) {
    if (size < FmtMinimumSize)
        return Fail(error, "the fmt chunk is too short");
    f.tag = Word(b, at);
    f.channels = Word(b, at + 2);
    f.sampleRate = Long(b, at + 4);
    f.blockAlign = Word(b, at + 12);
    f.bits = Word(b, at + 14);
    // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
    if (f.tag == FormatExtensible && size >= ExtensibleFmtSize)
        f.tag = Word(b, at + 24);
    if (f.tag != FormatPcm)
        return Fail(error, "not PCM (format tag " + std::to_string(f.tag) + ")");
    if (f.channels != 1 && f.channels != 2)
        return Fail(error, std::to_string(f.channels) + " channels (1 or 2 are read)");
    if (f.bits != 8 && f.bits != 16)
        return Fail(error, std::to_string(f.bits) + "-bit samples (8 or 16 are read)");
    if (f.sampleRate == 0)
        return Fail(error, "a sample rate of 0");
    // 16-bit stereo must give 2 * 16 / 8 = 4. ConvertSamples relies on this: it divides by
    // blockAlign and finds each channel's sample inside the frame from bits alone.
    if (f.blockAlign != f.channels * f.bits / 8)
        return Fail(error, "a block size that does not match channels and bits");
    return true;
}

// 8-bit WAVE samples are unsigned already. The 16-bit ones are signed, so they are moved up to
// 0..65535 and the high byte kept: -32768 gives 0, 0 gives 128, 32767 gives 255.
uint8_t ChannelSample(const std::vector<uint8_t>& b, size_t at, uint16_t bits) {
    if (bits == 8)
        return b[at];
    int16_t value = static_cast<int16_t>(Word(b, at));
    return static_cast<uint8_t>((value + 32768) >> 8);
}

void ConvertSamples(const std::vector<uint8_t>& b, size_t at, uint32_t size, const Format& f,
                    SimRecording& recording) {
    recording.sampleRate = f.sampleRate;
    recording.samples.clear();
    // The division drops an incomplete last frame: 10 bytes in blocks of 4 are 2 frames.
    size_t frames = size / f.blockAlign;
    size_t channelBytes = f.bits / 8;
    recording.samples.reserve(frames);
    for (size_t frame = 0; frame < frames; ++frame) {
        size_t start = at + frame * f.blockAlign;
        unsigned sum = 0;
        for (size_t c = 0; c < f.channels; ++c)
            sum += ChannelSample(b, start + c * channelBytes, f.bits);
        // Stereo is mixed by averaging the channels after their reduction to 8 bits, rounding
        // down: 255 and 128 give 191.
        recording.samples.push_back(static_cast<uint8_t>(sum / f.channels));
    }
}

} // namespace

// Walks the chunks, skipping unknown ones, and stops at the first data chunk. The recording is
// written only once the checks have passed, so a failed parse leaves it as it was. The length in
// the RIFF header is not consulted.
bool SimParseWav(const std::vector<uint8_t>& b, SimRecording& recording, std::string& error) {
    if (b.size() < RiffHeaderSize || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE"))
        return Fail(error, "not a RIFF WAVE file");
    Format format;
    bool haveFormat = false;
    size_t at = RiffHeaderSize;
    while (at + ChunkHeaderSize <= b.size()) {
        uint32_t size = Long(b, at + 4);
        size_t body = at + ChunkHeaderSize;
        // The loop condition keeps body within the file, so the subtraction cannot wrap, while
        // body + size could where size_t has 32 bits.
        if (size > b.size() - body)
            return Fail(error, "a chunk runs past the end of the file");
        if (Tag(b, at, "fmt ")) {
            if (!ReadFormat(b, body, size, format, error))
                return false;
            haveFormat = true;
        } else if (Tag(b, at, "data")) {
            if (!haveFormat)
                return Fail(error, "the data chunk comes before the fmt chunk");
            if (size < format.blockAlign)
                return Fail(error, "no samples in the data chunk");
            ConvertSamples(b, body, size, format, recording);
            return true;
        }
        // A chunk of 5 bytes takes 6. If the last chunk lacks its padding byte, at lands one past
        // the end and the loop simply stops.
        at = body + size + (size & 1); // chunks are padded to even sizes
    }
    return Fail(error, haveFormat ? "no data chunk" : "no fmt chunk");
}

bool SimReadWavFile(const std::string& path, SimRecording& recording, std::string& error) {
    std::string text;
    FileRead read = ReadRegularFile(path, MaxWavBytes, text, error);
    if (read == FileRead::Missing)
        return Fail(error, "cannot open " + path);
    // The new message is complete before Fail overwrites error, so the reader's own reason
    // survives inside it.
    if (read == FileRead::Refused)
        return Fail(error, "cannot read " + path + ": " + error);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (!SimParseWav(bytes, recording, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
