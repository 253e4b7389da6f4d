// RIFF WAVE files for the simulated inputs: PCM, 8 or 16 bits, one or two
// channels, kept as the file has them. A file is not loaded: its chunks
// are walked by their headers and its frames read as they play, so a
// recording of any size costs a few kilobytes and a file that says it is
// larger than it is (a /proc file of size 0) is refused before any read.
#include "host/files/wav_reader.h"

#include "host/files/file_kind.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const uint16_t FormatPcm = 0x0001;
const uint16_t FormatExtensible = 0xFFFE;
const size_t RiffHeaderSize = 12;
const size_t ChunkHeaderSize = 8;
const size_t FmtMinimumSize = 16;
const size_t ExtensibleFmtSize = 40;
// Chunks before the data (LIST, fact, ...): a file of millions of empty
// chunks is not walked to its end.
const size_t MostChunks = 4096;

uint16_t Word(const uint8_t* b) {
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t Long(const uint8_t* b) {
    return static_cast<uint32_t>(Word(b)) | (static_cast<uint32_t>(Word(b + 2)) << 16);
}

bool Fail(std::string& error, const std::string& reason) {
    error = reason;
    return false;
}

class MemorySource : public PcmSource {
  public:
    explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool Read(uint64_t offset, size_t bytes, uint8_t* out, std::string& error) const override {
        if (offset > bytes_.size() || bytes > bytes_.size() - offset)
            return Fail(error, "ends early");
        std::memcpy(out, bytes_.data() + offset, bytes);
        return true;
    }
    uint64_t Size() const { return bytes_.size(); }

  private:
    std::vector<uint8_t> bytes_;
};

class FileSource : public PcmSource {
  public:
    FileSource(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~FileSource() override { close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool Read(uint64_t offset, size_t bytes, uint8_t* out, std::string& error) const override {
        while (bytes > 0) {
            ssize_t n = pread(fd_, out, bytes, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return Fail(error, std::strerror(errno));
            if (n == 0)
                return Fail(error, "ends early");
            out += n;
            offset += static_cast<uint64_t>(n);
            bytes -= static_cast<size_t>(n);
        }
        return true;
    }
    uint64_t Size() const { return size_; }

  private:
    int fd_;
    uint64_t size_;
};

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

bool ReadFormat(const PcmSource& source, uint64_t at, uint32_t size, Format& f,
                std::string& error) {
    if (size < FmtMinimumSize)
        return Fail(error, "the fmt chunk is too short");
    uint8_t b[ExtensibleFmtSize];
    if (!source.Read(at, size >= ExtensibleFmtSize ? ExtensibleFmtSize : FmtMinimumSize, b, error))
        return Fail(error, "the fmt chunk cannot be read: " + error);
    f.tag = Word(b);
    f.channels = Word(b + 2);
    f.sampleRate = Long(b + 4);
    f.blockAlign = Word(b + 12);
    f.bits = Word(b + 14);
    // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
    if (f.tag == FormatExtensible && size >= ExtensibleFmtSize)
        f.tag = Word(b + 24);
    if (f.tag != FormatPcm)
        return Fail(error, "not PCM (format tag " + std::to_string(f.tag) + ")");
    if (f.channels != 1 && f.channels != 2)
        return Fail(error, std::to_string(f.channels) + " channels (1 or 2 are read)");
    if (f.bits != 8 && f.bits != 16)
        return Fail(error, std::to_string(f.bits) + "-bit samples (8 or 16 are read)");
    if (f.sampleRate == 0)
        return Fail(error, "a sample rate of 0");
    if (f.blockAlign != f.channels * f.bits / 8)
        return Fail(error, "a block size that does not match channels and bits");
    return true;
}

// Walks the chunks of a source of size bytes to the data chunk.
bool ParseChunks(std::shared_ptr<const PcmSource> source, uint64_t size, WavRecording& recording,
                 std::string& error) {
    uint8_t header[RiffHeaderSize];
    if (size < RiffHeaderSize || !source->Read(0, RiffHeaderSize, header, error) ||
        std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    Format format;
    bool haveFormat = false;
    uint64_t at = RiffHeaderSize;
    for (size_t chunks = 0; at + ChunkHeaderSize <= size; ++chunks) {
        if (chunks == MostChunks)
            return Fail(error,
                        "more than " + std::to_string(MostChunks) + " chunks before the data");
        uint8_t chunk[ChunkHeaderSize];
        if (!source->Read(at, ChunkHeaderSize, chunk, error))
            return Fail(error, "cannot read a chunk: " + error);
        uint32_t length = Long(chunk + 4);
        uint64_t body = at + ChunkHeaderSize;
        if (length > size - body)
            return Fail(error, "a chunk runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadFormat(*source, body, length, format, error))
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return Fail(error, "the data chunk comes before the fmt chunk");
            if (length < format.blockAlign)
                return Fail(error, "no samples in the data chunk");
            recording.sampleRate = format.sampleRate;
            recording.channels = format.channels;
            recording.bits = format.bits;
            recording.frames = length / format.blockAlign;
            recording.dataOffset = body;
            recording.source = std::move(source);
            return true;
        }
        at = body + length + (length & 1); // chunks are padded to even sizes
    }
    return Fail(error, haveFormat ? "no data chunk" : "no fmt chunk");
}

// Regular files only, judged before they are opened (a device is never
// opened) and again once open; O_NONBLOCK, so a FIFO put in its place
// meanwhile does not wait for a writer.
int OpenRegular(const std::string& path, uint64_t& size, std::string& error) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        error = errno == ENOENT ? "no such file" : std::strerror(errno);
        return -1;
    }
    int fd = S_ISREG(info.st_mode)
                 ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                 : -1;
    if (S_ISREG(info.st_mode) && fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        size = static_cast<uint64_t>(info.st_size);
        return fd;
    }
    if (fd >= 0)
        close(fd);
    error = AsReason(FileKindOf(info.st_mode));
    return -1;
}

} // namespace

bool ParseWav(const std::vector<uint8_t>& b, WavRecording& recording, std::string& error) {
    auto source = std::make_shared<MemorySource>(b);
    return ParseChunks(source, source->Size(), recording, error);
}

bool ReadWavFile(const std::string& path, WavRecording& recording, std::string& error) {
    uint64_t size = 0;
    int fd = OpenRegular(path, size, error);
    if (fd < 0)
        return false;
    auto source = std::make_shared<FileSource>(fd, size);
    recording.name = path;
    return ParseChunks(source, size, recording, error);
}
