// Reads 16-bit stereo frames out of a BIN file through a small buffer, so
// a disc image of any size is streamed, never loaded whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BinReader {
  public:
    BinReader() = default;
    ~BinReader();
    BinReader(const BinReader&) = delete;
    BinReader& operator=(const BinReader&) = delete;
    // Frames from byte offset on; answers false (and leaves silence) where
    // the file cannot be read or has ended, with the reason in error.
    bool Read(const std::string& path, uint64_t offset, size_t frames, int16_t* stereo,
              std::string& error);
    void Close();

  private:
    bool Open(const std::string& path, std::string& error);
    bool Fill(uint64_t offset, std::string& error);
    std::string path_;
    int fd_ = -1;
    std::vector<uint8_t> buffer_;
    uint64_t bufferStart_ = 0; // file offset of buffer_[0]
};
