#include "dos/tools/screen_dump.h"

#include "console/platform.h"
#include "dos/tools/dos_file.h"

namespace {

const uint8_t Mode13 = 0x13;
uint8_t dac[768];

// The picture and the DAC behind it, for the graphic screens' scenarios.
bool WriteGraphics(uint16_t file) {
    PortOut(0x3C7, 0);
    for (uint16_t i = 0; i < sizeof dac; ++i)
        dac[i] = PortIn(0x3C9);
    return FileWriteFar(file, 0xA000, 0, 32000) && FileWriteFar(file, 0xA000, 32000, 32000) &&
           FileWrite(file, dac, sizeof dac);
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
    bool written =
        FileWrite(file, header, sizeof header) && FileWriteFar(file, 0xB800, 0, 0x4000) &&
        FileWriteFar(file, 0xB800, 0x4000, 0x4000) && (header[7] != Mode13 || WriteGraphics(file));
    FileClose(file);
    return written;
}
