// console/platform.h on the simulated PC.
#include "console/platform.h"

#include "host/sim/bus.h"
#include "host/sim/clock.h"
#include "host/sim/heap.h"
#include "host/sim/interrupts.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/speaker.h"
#include "host/sim/video.h"

#include <cstring>

uint8_t PortIn(uint16_t port) {
    return SimPortIn(port);
}
void PortOut(uint16_t port, uint8_t value) {
    SimPortOut(port, value);
}
void PortInBlock(uint16_t port, uint8_t* data, uint16_t count) {
    // Each byte comes from the same port, in order, so a device that hands out a new byte per read
    // is drained one at a time. A count of 0 touches nothing.
    for (uint16_t i = 0; i < count; ++i)
        data[i] = SimPortIn(port);
}
void PortOutBlock(uint16_t port, const uint8_t* data, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i)
        SimPortOut(port, data[i]);
}
// Both calls are empty: they change nothing in the simulated machine.
void DisableInterrupts() {}
void EnableInterrupts() {}

uint8_t TextPeek(uint16_t offset) {
    return SimTextByte(offset);
}
void TextPoke(uint16_t offset, uint8_t value) {
    SimSetTextByte(offset, value);
}
uint8_t VideoPeek(uint16_t offset) {
    return SimVideoPeek(offset);
}
void VideoPoke(uint16_t offset, uint8_t value) {
    SimVideoPoke(offset, value);
}
// The cast wraps the offset at 64K: offset FFFEh with length 4 writes FFFEh, FFFFh, 0000h and
// 0001h. A length of 0 writes nothing, and one call covers at most 65535 bytes.
void VideoFill(uint16_t offset, uint16_t length, uint8_t value) {
    for (uint16_t i = 0; i < length; ++i)
        SimVideoPoke(static_cast<uint16_t>(offset + i), value);
}

void BiosSetVideoMode(uint8_t mode) {
    SimBiosSetVideoMode(mode);
}
void BiosSetTextMode(uint8_t rows) {
    SimBiosSetTextMode(rows);
}
uint8_t BiosVideoMode() {
    return SimBiosVideoMode();
}
uint8_t BiosTextRows() {
    return SimBiosTextRows();
}
void BiosSetCursorShape(uint8_t startLine, uint8_t endLine) {
    SimBiosSetCursorShape(startLine, endLine);
}
void BiosSetCursorPosition(uint8_t column, uint8_t row) {
    SimBiosSetCursorPosition(column, row);
}
void BiosGetCursorPosition(uint8_t& column, uint8_t& row) {
    SimCursor(column, row);
}
uint16_t VesaSetMode(uint16_t mode) {
    return SimVesaSetMode(mode);
}
uint16_t VesaSetBank(uint16_t bank) {
    return SimVesaSetBank(bank);
}
uint16_t VesaSetPowerState(uint16_t state) {
    return SimVesaSetPowerState(state);
}

bool KeyWaiting() {
    return SimKeyWaiting();
}
uint16_t KeyRead() {
    return SimKeyRead();
}
uint8_t KeyShiftState() {
    return SimShiftState();
}

TimeOfDay DosGetTime() {
    // One reading fills all four fields, so they belong to the same moment.
    SimTime t = SimTimeOfDay();
    return TimeOfDay{t.hour, t.minute, t.second, t.hundredths};
}

// The delay lasts its length of program time: a host that wakes late from
// the wait is caught up with at the program's next look at the time or the
// keys, not inside the delay (a beep would sound that much longer).
void DelayMs(uint16_t milliseconds) {
    // Milliseconds become microseconds in 64 bits: 250 gives 250000. Program time moves first, so
    // the pacing after it sees the delay's end.
    SimAdvance(milliseconds * 1000ull);
    SimPaceRealTime();
}

void SpeakerOn(uint16_t frequency) {
    SimSpeakerOn(frequency);
}
void SpeakerOff() {
    SimSpeakerOff();
}

uint32_t HeapLargestFree() {
    return SimHeapLargestFree();
}
HeapBlock HeapAllocate(uint16_t size) {
    return SimHeapAllocate(size);
}
void HeapFree(HeapBlock block, uint16_t size) {
    SimHeapFree(block, size);
}

void HeapFromText(HeapBlock block, uint16_t blockOffset, uint16_t textOffset, uint16_t length) {
    uint8_t* data = SimHeapData(block);
    // A block without data copies nothing, and the caller isn't told.
    if (data == nullptr)
        return;
    // Only the text offset wraps at 64K; the block index doesn't, so blockOffset + length must
    // stay within the block.
    for (uint16_t i = 0; i < length; ++i)
        data[blockOffset + i] = SimTextByte(static_cast<uint16_t>(textOffset + i));
}

void HeapToText(HeapBlock block, uint16_t blockOffset, uint16_t textOffset, uint16_t length) {
    uint8_t* data = SimHeapData(block);
    if (data == nullptr)
        return;
    for (uint16_t i = 0; i < length; ++i)
        SimSetTextByte(static_cast<uint16_t>(textOffset + i), data[blockOffset + i]);
}

uint32_t BreakVectorGet() {
    return SimBreakVector();
}
void BreakVectorSet(uint32_t vector) {
    SimSetBreakVector(vector);
}
void BreakHandlerInstall(BreakHandler handler) {
    SimInstallBreakHandler(handler);
}

void MultiplexCall(MultiplexRegisters& registers, void* buffer) {
    SimMultiplex r{registers.ax, registers.bx, registers.cx, registers.dx};
    // With a buffer, BX carries the low half of its far address (12345678h gives 5678h), replacing
    // the caller's BX; without one, BX goes in as given.
    if (buffer != nullptr)
        r.bx = static_cast<uint16_t>(SimFarAddressOf(buffer) & 0xFFFF);
    SimMultiplexCall(r, buffer);
    // All four registers are copied back, so BX may return as that offset, not as the caller's
    // value.
    registers = MultiplexRegisters{r.ax, r.bx, r.cx, r.dx};
}

uint32_t FarAddressOf(const void* object) {
    return SimFarAddressOf(object);
}

uint8_t CommandTail(char tail[128]) {
    const std::string& text = SimCommandTail();
    size_t length = text.size() > 126 ? 126 : text.size();
    std::memcpy(tail, text.data(), length);
    // At 126 characters the zero lands at index 126, inside the 128 bytes; the returned length
    // leaves it out.
    tail[length] = 0;
    return static_cast<uint8_t>(length);
}

void ProgramExit(uint8_t code) {
    // Never returns: the exception unwinds to SimRun, which answers with the code. A catch-all or
    // noexcept function in between would keep it from getting there.
    throw SimProgramExit{code};
}
