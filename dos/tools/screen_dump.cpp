#include "dos/tools/screen_dump.h"

#include "console/platform.h"
#include "dos/tools/dos_file.h"
#include "dos/tools/screen_dump_format.h"

namespace {

// Read through the DAC's own ports: the program always sets an index
// before it touches the DAC, so moving the read index here is harmless.
bool WriteDac(uint16_t file) {
    uint8_t dac[screen_dump::DacSize];
    PortOut(0x3C7, 0);
    for (uint16_t i = 0; i < sizeof dac; ++i)
        dac[i] = PortIn(0x3C9);
    return FileWrite(file, dac, sizeof dac);
}

// The graphic screens' picture, in two halves of the 64 KB window.
bool WritePicture(uint16_t file) {
    const uint16_t half = screen_dump::PictureSize / 2;
    return FileWriteFar(file, 0xA000, 0, half) && FileWriteFar(file, 0xA000, half, half);
}

} // namespace

bool WriteScreenDump(const char* fileName) {
    screen_dump::Header about;
    BiosGetCursorPosition(about.cursorColumn, about.cursorRow);
    about.freeParagraphs = static_cast<uint16_t>(HeapLargestFree() / 16);
    about.textRows = BiosTextRows();
    about.videoMode = BiosVideoMode();
    uint8_t header[screen_dump::HeaderSize];
    screen_dump::PutHeader(header, about);
    uint16_t file = FileCreate(fileName);
    if (file == NoFile)
        return false;
    bool written = FileWrite(file, header, sizeof header) &&
                   FileWriteFar(file, 0xB800, 0, 0x4000) &&
                   FileWriteFar(file, 0xB800, 0x4000, 0x4000) && WriteDac(file) &&
                   (about.videoMode != screen_dump::PictureMode || WritePicture(file));
    FileClose(file);
    return written;
}
