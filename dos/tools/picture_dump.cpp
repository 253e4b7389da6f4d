/*
 * Steps the bank window through video memory and streams it to the file without a buffer of its
 * own, stopping at the first failed write.
 */
#include "dos/tools/picture_dump.h"

#include "console/platform.h"
#include "dos/interrupts.h"
#include "dos/tools/dos_file.h"

namespace {

const uint16_t WindowSegment = 0xA000;
const uint8_t PictureBanks = 5;
const uint16_t LastBankBytes = 45056; // 307200 - 4 * 65536
const uint16_t Chunk = 0x8000;        // DOS writes at most 64 KB - 1 at once

} // namespace

bool InVesaPicture() {
    Registers r = Ax(0x4F03);
    Interrupt<0x10>(r);
    // BX bits 14 and 15 are flags (linear frame buffer, memory not cleared), so they are masked
    // off before the mode number is compared.
    return r.ax == 0x004F && (r.bx & 0x3FFF) == 0x0101;
}

bool WritePictureDump(const char* fileName) {
    uint16_t file = FileCreate(fileName);
    if (file == NoFile)
        return false;
    bool written = true;
    for (uint8_t bank = 0; bank < PictureBanks && written; ++bank) {
        VesaSetBank(bank);
        uint32_t length = bank + 1 < PictureBanks ? 65536u : LastBankBytes;
        for (uint32_t offset = 0; offset < length && written; offset += Chunk) {
            // A full bank goes out as 32768 + 32768 bytes, the last as 32768 + 12288.
            uint32_t part = length - offset < Chunk ? length - offset : Chunk;
            written = FileWriteFar(file, WindowSegment, static_cast<uint16_t>(offset),
                                   static_cast<uint16_t>(part));
        }
    }
    FileClose(file);
    return written;
}
