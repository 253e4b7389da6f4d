// The simulated video memory and the video BIOS: text and graphics modes,
// the cursor, VESA modes, banks and power states.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MachineConfig;

void SimVideoReset(const MachineConfig& config);
uint8_t SimVideoMode();
uint8_t SimTextRows();
uint8_t SimTextByte(uint16_t offset);
void SimSetTextByte(uint16_t offset, uint8_t value);
// A text cell (1-based column and row).
uint8_t SimCellChar(int column, int row);
uint8_t SimCellAttr(int column, int row);
// Characters of a row from column first to last (1-based), as CP437 bytes.
std::string SimRowText(int row, int first = 1, int last = 80);
void SimCursor(uint8_t& column, uint8_t& row); // 0-based
void SimCursorShape(uint8_t& start, uint8_t& end);
uint8_t SimGraphicsByte(uint32_t linearOffset);
const std::vector<uint8_t>& SimVideoMemory();
uint16_t SimVesaMode(); // the VESA mode in force, 0 in the VGA's own modes
uint16_t SimVesaBank();
uint32_t SimVesaBankCalls();  // 4F05h calls since power-on
uint16_t SimVesaPowerState(); // last BX given to 4F10h (0001h: on)
std::vector<uint16_t> SimVesaPowerLog();
// Writes into the graphics window, in order, while logging is on; each
// notes whether the screen was blanked at the time.
struct VideoWrite {
    uint32_t offset; // linear, bank included
    uint8_t value;
    bool screenOff;
};
void SimVideoLogging(bool on);
const std::vector<VideoWrite>& SimVideoLog();
void SimVideoClearLog();

// --- What the platform layer calls ------------------------------------------------
uint8_t SimVideoPeek(uint16_t offset);
void SimVideoPoke(uint16_t offset, uint8_t value);
void SimBiosSetVideoMode(uint8_t mode);
void SimBiosSetTextMode(uint8_t rows);
uint8_t SimBiosVideoMode();
uint8_t SimBiosTextRows();
void SimBiosSetCursorShape(uint8_t start, uint8_t end);
void SimBiosSetCursorPosition(uint8_t column, uint8_t row);
uint16_t SimVesaSetMode(uint16_t mode);
uint16_t SimVesaSetBank(uint16_t bank);
uint16_t SimVesaSetPowerState(uint16_t state);
