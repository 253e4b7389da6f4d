// The screen dump file, as the DOS tools (SCRDUMP, KEYFEED's shots) and the
// host launcher's --dump-cells both write it:
//
//   0  "TVSD"
//   4  text rows (BIOS 40:84h + 1)
//   5  cursor column, 0-based
//   6  cursor row, 0-based
//   7  video mode (BIOS 40:49h)
//   8  largest free DOS block, paragraphs (little-endian word)
//   10 six zero bytes
//   16 32768 bytes of B800:0000, the whole colour text buffer as it stands
//   32784 768 bytes: DAC entries 0-255, red, green, blue, six bits each
//   33552 in mode 13h only: 64000 bytes of A000:0000, the picture
#pragma once

#include <stdint.h>

namespace screen_dump {

const uint16_t HeaderSize = 16;
const uint32_t TextSize = 32768;
const uint16_t DacSize = 768;
const uint32_t DacOffset = HeaderSize + TextSize;
const uint32_t PictureOffset = DacOffset + DacSize;
const uint16_t PictureSize = 64000;
const uint8_t PictureMode = 0x13; // the only mode with a picture

struct Header {
    uint8_t textRows;
    uint8_t cursorColumn;
    uint8_t cursorRow;
    uint8_t videoMode;
    uint16_t freeParagraphs;
};

inline void PutHeader(uint8_t (&bytes)[HeaderSize], const Header& header) {
    const uint8_t magic[4] = {'T', 'V', 'S', 'D'};
    for (uint8_t i = 0; i < HeaderSize; ++i)
        bytes[i] = i < 4 ? magic[i] : 0;
    bytes[4] = header.textRows;
    bytes[5] = header.cursorColumn;
    bytes[6] = header.cursorRow;
    bytes[7] = header.videoMode;
    bytes[8] = static_cast<uint8_t>(header.freeParagraphs);
    bytes[9] = static_cast<uint8_t>(header.freeParagraphs >> 8);
}

} // namespace screen_dump
