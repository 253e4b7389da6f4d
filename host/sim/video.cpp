// Video memory and the BIOS video services: the 32 KB colour text buffer,
// the graphics window at A000h over 512 KB of display memory (banked in
// VESA modes), mode sets with their row counts, cursor and VESA calls.
#include "host/sim/video.h"

#include "host/sim/clock.h"
#include "host/sim/device_profile.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"

#include <algorithm>
#include <array>

namespace {

struct Video {
    std::vector<uint8_t> memory; // empty until a program first uses it
    uint8_t mode = 3;
    uint16_t vesaMode = 0;
    uint8_t rows = 25;
    uint8_t cursorColumn = 0, cursorRow = 0;
    uint8_t cursorStart = 6, cursorEnd = 7;
    uint16_t bank = 0;
    uint16_t powerState = 0x0001;
    std::vector<uint16_t> powerLog;
    uint32_t bankCalls = 0;
    bool logging = false;
    std::vector<VideoWrite> log;
};

Video video;
// The text buffer, apart from the rest and kept as the difference from a
// blank screen (each byte XOR 20h or 07h): all zeros, as the program starts
// with it, is a blank screen, so the first power-on writes none of it and a
// command-line run touches only the pages it writes.
std::array<uint8_t, 32768> textBuffer{};
bool textWritten = false;

uint8_t BlankTextByte(size_t offset) {
    return (offset & 1) != 0 ? 0x07 : 0x20;
}

uint8_t TextAt(size_t offset) {
    offset &= 0x7FFF;
    return textBuffer[offset] ^ BlankTextByte(offset);
}

const uint64_t BiosCallCost = 20; // microseconds
const size_t DisplayMemory = 512 * 1024;

// Display memory comes into being, cleared, when it is first used: a run
// that stays in the text modes never clears half a megabyte nobody reads.
std::vector<uint8_t>& Memory() {
    if (video.memory.empty())
        video.memory.resize(DisplayMemory);
    return video.memory;
}

void ClearMemory(size_t bytes) {
    if (!video.memory.empty())
        std::fill(video.memory.begin(), video.memory.begin() + bytes, 0);
}

// The rows the BIOS gives for those asked (a BIOS may not make 43).
uint8_t ValidRows(uint8_t rows) {
    if (rows == 43)
        return SimProfile().rowsFor43;
    return (rows == 28 || rows == 50) ? rows : 25;
}

// Blanks in light grey on black.
void ClearText() {
    if (textWritten)
        textBuffer.fill(0);
    textWritten = false;
}

uint32_t WindowBase() {
    return video.vesaMode != 0 ? video.bank * 65536u : 0;
}

} // namespace

void SimVideoReset(const MachineConfig& config) {
    video = Video{};
    video.rows = ValidRows(config.textRows);
    ClearText();
    SimVgaReset();
}

uint8_t SimVideoMode() {
    return video.mode;
}
uint8_t SimTextRows() {
    return video.rows;
}
uint8_t SimTextByte(uint16_t offset) {
    return TextAt(offset);
}
void SimSetTextByte(uint16_t offset, uint8_t value) {
    offset &= 0x7FFF;
    textBuffer[offset] = value ^ BlankTextByte(offset);
    textWritten = true;
}

uint8_t SimCellChar(int column, int row) {
    return TextAt(static_cast<size_t>((row - 1) * 160 + (column - 1) * 2));
}

uint8_t SimCellAttr(int column, int row) {
    return TextAt(static_cast<size_t>((row - 1) * 160 + (column - 1) * 2 + 1));
}

std::string SimRowText(int row, int first, int last) {
    std::string text;
    for (int c = first; c <= last; ++c)
        text.push_back(static_cast<char>(SimCellChar(c, row)));
    return text;
}

void SimCursor(uint8_t& column, uint8_t& row) {
    column = video.cursorColumn;
    row = video.cursorRow;
}

void SimCursorShape(uint8_t& start, uint8_t& end) {
    start = video.cursorStart;
    end = video.cursorEnd;
}

uint8_t SimGraphicsByte(uint32_t linearOffset) {
    return linearOffset < video.memory.size() ? video.memory[linearOffset] : 0;
}

const std::vector<uint8_t>& SimVideoMemory() {
    return Memory();
}
uint16_t SimVesaMode() {
    return video.vesaMode;
}
uint16_t SimVesaBank() {
    return video.bank;
}
uint16_t SimVesaPowerState() {
    return video.powerState;
}
std::vector<uint16_t> SimVesaPowerLog() {
    return video.powerLog;
}
uint32_t SimVesaBankCalls() {
    return video.bankCalls;
}
void SimVideoLogging(bool on) {
    video.logging = on;
}
const std::vector<VideoWrite>& SimVideoLog() {
    return video.log;
}
void SimVideoClearLog() {
    video.log.clear();
}

// --- The platform's side -------------------------------------------------------
uint8_t SimVideoPeek(uint16_t offset) {
    return Memory()[WindowBase() + offset];
}

void SimVideoPoke(uint16_t offset, uint8_t value) {
    uint32_t linear = WindowBase() + offset;
    Memory()[linear] = value;
    if (video.logging)
        video.log.push_back(VideoWrite{linear, value, SimScreenOff()});
}

void SimBiosSetVideoMode(uint8_t mode) {
    SimAdvance(BiosCallCost);
    video.mode = mode & 0x7F;
    video.vesaMode = 0;
    video.cursorColumn = video.cursorRow = 0;
    if (video.mode == 0x13) {
        if ((mode & 0x80) == 0)
            ClearMemory(65536);
        // 25 rows of 8x8 characters as far as the BIOS data area goes.
        video.rows = 25;
        SimLoadDefault256Palette();
    } else {
        video.rows = 25;
        video.cursorStart = 6;
        video.cursorEnd = 7;
        if ((mode & 0x80) == 0)
            ClearText();
        SimLoadTextPalette();
        if (SimProfile().textModeClearsDac)
            for (int i = 0x40; i < 0x100; ++i)
                SimSetDacEntry(static_cast<uint8_t>(i), 0, 0, 0);
    }
}

void SimBiosSetTextMode(uint8_t rows) {
    SimBiosSetVideoMode(3);
    video.rows = ValidRows(rows);
    if (video.rows != 25) {
        // The smaller fonts come with a cursor near their shorter cells.
        video.cursorStart = video.rows == 28 ? 11 : 6;
        video.cursorEnd = video.rows == 28 ? 12 : 7;
    }
}

uint8_t SimBiosVideoMode() {
    return video.mode;
}
uint8_t SimBiosTextRows() {
    return video.rows;
}

void SimBiosSetCursorShape(uint8_t start, uint8_t end) {
    video.cursorStart = start;
    video.cursorEnd = end;
}

void SimBiosSetCursorPosition(uint8_t column, uint8_t row) {
    video.cursorColumn = column;
    video.cursorRow = row;
}

uint16_t SimVesaSetMode(uint16_t mode) {
    SimAdvance(BiosCallCost);
    if ((mode & 0x1FF) != 0x101)
        return 0x014F;
    video.mode = 0xFF;
    video.vesaMode = 0x101;
    video.bank = 0;
    if ((mode & 0x8000) == 0)
        ClearMemory(DisplayMemory);
    SimLoadDefault256Palette();
    return 0x004F;
}

uint16_t SimVesaSetBank(uint16_t bank) {
    SimAdvance(BiosCallCost);
    ++video.bankCalls;
    // A drawing that switches banks pixel by pixel takes its time on a PC;
    // in an interactive run it takes that time on the host too.
    SimPaceRealTime();
    if (bank >= DisplayMemory / 65536)
        return 0x014F;
    video.bank = bank;
    return 0x004F;
}

uint16_t SimVesaSetPowerState(uint16_t state) {
    SimAdvance(BiosCallCost);
    if (!SimProfile().vesaPowerManagement)
        return 0x4F00; // AL is not 4Fh: the function is not supported
    video.powerState = state;
    video.powerLog.push_back(state);
    return 0x004F;
}
