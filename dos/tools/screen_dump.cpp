#include "dos/tools/screen_dump.h"

#include "console/platform.h"
#include "dos/tools/dos_file.h"

namespace {

const uint8_t Mode13 = 0x13;

// Read through the DAC's own ports: the program always sets an index
// before it touches the DAC, so moving the read index here is harmless.
bool WriteDac(uint16_t file) {
    uint8_t dac[768];
    PortOut(0x3C7, 0);
    for (uint16_t i = 0; i < sizeof dac; ++i)
        dac[i] = PortIn(0x3C9);
    return FileWrite(file, dac, sizeof dac);
}

// The graphic screens' picture, in two halves of the 64 KB window.
bool WritePicture(uint16_t file) {
    return FileWriteFar(file, 0xA000, 0, 32000) && FileWriteFar(file, 0xA000, 32000, 32000);
}

} // namespace

bool WriteScreenDump(const char* fileName) {
    uint8_t header[16] = {'T', 'V', 'S', 'D'};
    uint8_t column, row;
    BiosGetCursorPosition(column, row);
    uint32_t free = HeapLargestFree() / 16;
    header[4] = BiosTextRows();
    header[5] = column;
    header[6] = row;
    header[7] = BiosVideoMode();
    header[8] = static_cast<uint8_t>(free);
    header[9] = static_cast<uint8_t>(free >> 8);
    uint16_t file = FileCreate(fileName);
    if (file == NoFile)
        return false;
    bool written = FileWrite(file, header, sizeof header) &&
                   FileWriteFar(file, 0xB800, 0, 0x4000) &&
                   FileWriteFar(file, 0xB800, 0x4000, 0x4000) && WriteDac(file) &&
                   (header[7] != Mode13 || WritePicture(file));
    FileClose(file);
    return written;
}
