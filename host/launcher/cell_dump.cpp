/*
 * Builds a dump in memory from the simulated machine's state (header, text cells, DAC, and the
 * picture in picture mode) and hands it whole to ReplaceFile. The VESA picture goes into a file of
 * its own, read through the bank window, which is put back afterwards. The names for numbered
 * shots are derived from the path of the final dump.
 */
#include "host/launcher/cell_dump.h"

#include "console/platform.h"
#include "dos/tools/screen_dump_format.h"
#include "host/files/file_replacing.h"
#include "host/sim/heap.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"

#include <algorithm>

std::string CellDump() {
    // The loop below copies TextBufferSize bytes into the room the format lays out for TextSize.
    static_assert(screen_dump::TextSize == TextBufferSize);
    screen_dump::Header about;
    SimCursor(about.cursorColumn, about.cursorRow);
    about.textRows = SimTextRows();
    about.videoMode = SimVideoMode();
    // A paragraph is 16 bytes and the field holds 16 bits: 655360 free bytes give 40960, while
    // 1048576 would give 65536 and are cut to 65535.
    about.freeParagraphs =
        static_cast<uint16_t>(std::min<uint32_t>(SimHeapLargestFree() / 16, 0xFFFF));
    uint8_t header[screen_dump::HeaderSize];
    screen_dump::PutHeader(header, about);
    std::string dump(header, header + screen_dump::HeaderSize);
    // The cells and the DAC are stored by index, so their room must exist first; the picture, when
    // there is one, is appended from exactly this offset.
    dump.resize(screen_dump::PictureOffset, '\0');
    for (uint32_t i = 0; i < TextBufferSize; ++i)
        dump[screen_dump::HeaderSize + i] =
            static_cast<char>(SimTextByte(static_cast<uint16_t>(i)));
    char* dac = &dump[screen_dump::DacOffset];
    for (int i = 0; i < 256; ++i) {
        uint8_t red, green, blue;
        SimDacEntry(static_cast<uint8_t>(i), red, green, blue);
        dac[i * 3] = static_cast<char>(red);
        dac[i * 3 + 1] = static_cast<char>(green);
        dac[i * 3 + 2] = static_cast<char>(blue);
    }
    if (about.videoMode == screen_dump::PictureMode) {
        // The picture, as the DOS tool appends it.
        const std::vector<uint8_t>& memory = SimVideoMemory();
        dump.append(memory.begin(), memory.begin() + screen_dump::PictureSize);
    }
    return dump;
}

// Replaced whole, never written through a link at the path.
bool WriteCellDump(const std::string& path) {
    std::string error;
    return ReplaceFile(path, CellDump(), 0666, error) == FileWrite::Done;
}

namespace {

std::string ShotPath(const std::string& finalDumpPath, int n, const char* extension) {
    // The slash stays with the folder: "out/end.SCR" and 2 give "out/SHOT2" plus the extension.
    // Without a slash the name is relative to the current folder.
    size_t slash = finalDumpPath.rfind('/');
    std::string folder = slash == std::string::npos ? "" : finalDumpPath.substr(0, slash + 1);
    return folder + "SHOT" + std::to_string(n) + extension;
}

} // namespace

std::string ShotDumpPath(const std::string& finalDumpPath, int n) {
    return ShotPath(finalDumpPath, n, ".SCR");
}

std::string ShotPicturePath(const std::string& finalDumpPath, int n) {
    return ShotPath(finalDumpPath, n, ".PIC");
}

bool WritePictureDump(const std::string& path) {
    if (SimVesaMode() != 0x101)
        return false;
    const uint32_t pictureBytes = 640 * 480;
    std::string picture(pictureBytes, '\0');
    // The loop moves the bank the running program has selected, so it is kept here and set again
    // before the file is written.
    uint16_t bank = SimVesaBank();
    for (uint32_t offset = 0; offset < pictureBytes; ++offset) {
        // The window shows 64 KB at a time, so the bank changes at each multiple of 65536: banks 0
        // to 4 for 307200 bytes. Offset 70000 is read in bank 1 at 4464.
        if (offset % 65536 == 0)
            VesaSetBank(static_cast<uint16_t>(offset / 65536));
        picture[offset] = static_cast<char>(VideoPeek(static_cast<uint16_t>(offset % 65536)));
    }
    VesaSetBank(bank);
    std::string error;
    return ReplaceFile(path, picture, 0666, error) == FileWrite::Done;
}
