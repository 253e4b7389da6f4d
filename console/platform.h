// The machine as both programs see it: ports, video memory, BIOS, DOS and
// MSCDEX services, keyboard, clock, speaker, heap and exit.
//
// Two implementations exist: the DOS one (real mode, inline assembly) and the
// simulated PC of the host build. Everything above this header is the same
// code on both. The interface stays flat and small on purpose: plain
// functions, no virtuals, nothing a freestanding -m16 build cannot compile.
//
// Video memory and heap blocks live outside the program's data segment on
// DOS, where no C++ pointer reaches, so they are reached through calls only.
#pragma once

#include <stddef.h>
#include <stdint.h>

// --- I/O ports -------------------------------------------------------------
uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);
// count reads of one port into data, or count writes to one port from
// data, in order: one string instruction for a run of palette bytes.
void PortInBlock(uint16_t port, uint8_t* data, uint16_t count);
void PortOutBlock(uint16_t port, const uint8_t* data, uint16_t count);
void DisableInterrupts();
void EnableInterrupts();

// --- Colour text buffer, segment B800h ------------------------------------
// 32 KB, so the undisplayed row below the last screen row exists.
const uint16_t TextBufferSize = 32768;
uint8_t TextPeek(uint16_t offset);
void TextPoke(uint16_t offset, uint8_t value);

// --- Graphics window, segment A000h ----------------------------------------
// 64 KB; what it shows depends on the mode (and the bank in VESA modes).
uint8_t VideoPeek(uint16_t offset);
void VideoPoke(uint16_t offset, uint8_t value);
// length bytes of value from offset on, wrapping at the window's end as
// single pokes would: one string store where a row is cleared or a level
// line drawn.
void VideoFill(uint16_t offset, uint16_t length, uint8_t value);

// --- BIOS video, INT 10h ----------------------------------------------------
// Mode set (AH = 00h). Text mode 3 comes back with 25 rows.
void BiosSetVideoMode(uint8_t mode);
// Colour text mode 3 with 25, 28, 43 or 50 rows (the font load of
// AX = 1111h/1112h after the mode set); other counts give 25.
void BiosSetTextMode(uint8_t rows);
// The BIOS's idea of the screen: the current mode (40:49h) and the number
// of text rows (40:84h + 1).
uint8_t BiosVideoMode();
uint8_t BiosTextRows();
// Cursor shape (AH = 01h) and hardware cursor position (AH = 02h/03h,
// 0-based column and row, page 0).
void BiosSetCursorShape(uint8_t startLine, uint8_t endLine);
void BiosSetCursorPosition(uint8_t column, uint8_t row);
void BiosGetCursorPosition(uint8_t& column, uint8_t& row);

// VESA BIOS extensions. Each answers AX as the BIOS returned it.
uint16_t VesaSetMode(uint16_t mode);        // AX = 4F02h, BX = mode
uint16_t VesaSetBank(uint16_t bank);        // AX = 4F05h, BX = 0, DX = bank
uint16_t VesaSetPowerState(uint16_t state); // AX = 4F10h, BX = state

// --- BIOS keyboard, INT 16h ---------------------------------------------------
bool KeyWaiting();       // AH = 01h
uint16_t KeyRead();      // AH = 00h: scan code in the high byte, character low
uint8_t KeyShiftState(); // AH = 02h: the shift-state byte 40:17h
// The keyboard controller's data port 60h and the LED command go through
// PortIn/PortOut like every other port.

// --- Time -------------------------------------------------------------------
struct TimeOfDay {
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t hundredths;
};
TimeOfDay DosGetTime(); // INT 21h, AH = 2Ch
void DelayMs(uint16_t milliseconds);

// --- PC speaker --------------------------------------------------------------
void SpeakerOn(uint16_t frequency);
void SpeakerOff();

// --- Heap ---------------------------------------------------------------------
// Blocks are handles; 0 is no block. On DOS a handle is the block's segment.
typedef uint16_t HeapBlock;
uint32_t HeapLargestFree();
HeapBlock HeapAllocate(uint16_t size);
void HeapFree(HeapBlock block, uint16_t size);
// Copies between text-buffer bytes and a block, for screen saves.
void HeapFromText(HeapBlock block, uint16_t blockOffset, uint16_t textOffset, uint16_t length);
void HeapToText(HeapBlock block, uint16_t blockOffset, uint16_t textOffset, uint16_t length);

// --- Ctrl-Break vector, INT 1Bh ------------------------------------------------
// A vector is a far address (segment in the high word). The handler runs at
// interrupt time; the platform saves every register around it.
typedef void (*BreakHandler)();
uint32_t BreakVectorGet();
void BreakVectorSet(uint32_t vector);
// Points INT 1Bh at the platform's entry stub that calls handler.
void BreakHandlerInstall(BreakHandler handler);

// --- MSCDEX, INT 2Fh -------------------------------------------------------------
struct MultiplexRegisters {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
};
// INT 2Fh with ES:BX pointing at buffer (which must be static data); BX is
// replaced by the buffer's offset when buffer is given. Registers come back
// as MSCDEX left them.
void MultiplexCall(MultiplexRegisters& registers, void* buffer);
// The far address (segment:offset) of a static object, for far pointers
// inside request packets.
uint32_t FarAddressOf(const void* object);

// --- Program ---------------------------------------------------------------------
// The command tail as DOS delivers it in the PSP (at most 126 characters, then
// the carriage return); answers its length and copies it into tail with a terminating 0.
uint8_t CommandTail(char tail[128]);
[[noreturn]] void ProgramExit(uint8_t code);
