#include "dos/tools/screen_dump.h"

#include "console/platform.h"
#include "dos/tools/dos_file.h"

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
                   FileWriteFar(file, 0xB800, 0x4000, 0x4000);
    FileClose(file);
    return written;
}
