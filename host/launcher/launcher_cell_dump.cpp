/*
 * Takes the simulated machine's state as bytes: a 16-byte header, the text cells, the DAC and, in
 * mode 13h, the picture behind them. A 640x480 VESA picture is collected separately through the
 * bank window, with the program's bank restored at the end. Both are complete in memory before
 * ReplaceFile gets them, and shot files are named into the final dump's folder.
 */
#include "host/launcher/launcher_cell_dump.h"

#include "console/platform.h"
#include "host/files/file_replacing.h"
#include "host/sim/sim.h"

#include <algorithm>

std::string CellDump() {
    // 768 is 256 DAC entries of three bytes. Header bytes 10 to 15 are not set below and stay
    // zero.
    std::string dump(16 + TextBufferSize + 768, '\0');
    dump.replace(0, 4, "TVSD");
    uint8_t column, row;
    SimCursor(column, row);
    // Counted in units of 16 bytes and capped at 65535, since the header has two bytes for it.
    uint32_t freeParagraphs = std::min<uint32_t>(SimHeapLargestFree() / 16, 0xFFFF);
    dump[4] = static_cast<char>(SimTextRows());
    dump[5] = static_cast<char>(column);
    dump[6] = static_cast<char>(row);
    dump[7] = static_cast<char>(SimVideoMode());
    // Low byte first: 40960 (A000h) is stored as 00h, A0h.
    dump[8] = static_cast<char>(freeParagraphs & 0xFF);
    dump[9] = static_cast<char>(freeParagraphs >> 8);
    for (uint32_t i = 0; i < TextBufferSize; ++i)
        dump[16 + i] = static_cast<char>(SimTextByte(static_cast<uint16_t>(i)));
    char* dac = &dump[16 + TextBufferSize];
    for (int i = 0; i < 256; ++i) {
        uint8_t red, green, blue;
        SimDacEntry(static_cast<uint8_t>(i), red, green, blue);
        dac[i * 3] = static_cast<char>(red);
        dac[i * 3 + 1] = static_cast<char>(green);
        dac[i * 3 + 2] = static_cast<char>(blue);
    }
    if (SimVideoMode() == 0x13) {
        // The picture, as the DOS tool appends it.
        const std::vector<uint8_t>& memory = SimVideoMemory();
        // Mode 13h has 320 x 200 pixels of one byte each, 64000 in all; the video memory must hold
        // at least that many.
        dump.append(memory.begin(), memory.begin() + 64000);
    }
    return dump;
}

// Replaced whole, never written through a link at the path.
bool WriteCellDump(const std::string& path) {
    std::string error;
    return ReplaceFile(path, CellDump(), 0666, error);
}

namespace {

std::string ShotPath(const std::string& finalDumpPath, int n, const char* extension) {
    // Only the part up to the last slash is used: "run/last.SCR" and 3 give "run/SHOT3" plus the
    // extension, and "last.SCR" gives no folder.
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
    // Kept because the reads below select other banks, and the program must find its own again.
    uint16_t bank = SimVesaBank();
    for (uint32_t offset = 0; offset < pictureBytes; ++offset) {
        // Runs at offsets 0, 65536, 131072, 196608 and 262144; the last bank supplies the
        // remaining 45056 bytes.
        if (offset % 65536 == 0)
            VesaSetBank(static_cast<uint16_t>(offset / 65536));
        picture[offset] = static_cast<char>(VideoPeek(static_cast<uint16_t>(offset % 65536)));
    }
    VesaSetBank(bank);
    std::string error;
    return ReplaceFile(path, picture, 0666, error);
}
