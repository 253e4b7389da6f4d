// console/platform.h on a real-mode DOS machine (386 or later).
#include "console/platform.h"

#include "dos/far_memory.h"
#include "dos/interrupts.h"
#include "dos/pit_clock.h"

extern "C" {
extern uint16_t dosPspSegment;
void DosSetBreakHandler(BreakHandler handler);
void DosBreakStub();
void DosIgnoreCtrlC();
}

namespace {

const uint16_t TextSegment = 0xB800;
const uint16_t GraphicsSegment = 0xA000;
const uint16_t BiosDataSegment = 0x0040;
const uint8_t BreakInterrupt = 0x1B;
const uint8_t CtrlCInterrupt = 0x23;

// The vector BreakHandlerInstall replaced, put back by ProgramExit when the
// program leaves with its stub still installed.
uint32_t replacedBreakVector = 0;
// DOS's own Ctrl-C check (BREAK) as BreakHandlerInstall found it, 0FFh
// while untouched; ProgramExit puts it back.
const uint8_t BreakCheckUntouched = 0xFF;
uint8_t replacedBreakCheck = BreakCheckUntouched;

uint8_t BreakCheck() {
    Registers r = Ax(0x3300);
    Interrupt<0x21>(r);
    return static_cast<uint8_t>(r.dx);
}

void BreakCheckSet(uint8_t on) {
    Registers r = Ax(0x3301);
    r.dx = on;
    Interrupt<0x21>(r);
}

uint32_t CodeVector(void (*entry)()) {
    return static_cast<uint32_t>(CodeSegment()) << 16 |
           static_cast<uint16_t>(reinterpret_cast<uintptr_t>(entry));
}

uint32_t StubVector() {
    return CodeVector(DosBreakStub);
}

void VectorSet(uint8_t number, uint32_t vector) {
    uint16_t ax = static_cast<uint16_t>(0x2500 | number);
    uint16_t dx = static_cast<uint16_t>(vector);
    uint16_t segment = static_cast<uint16_t>(vector >> 16);
    asm volatile("pushw %%ds\n\t"
                 "movw %w2, %%ds\n\t"
                 "int $0x21\n\t"
                 "popw %%ds"
                 : "+a"(ax)
                 : "d"(dx), "r"(segment)
                 : "memory", "cc");
}

} // namespace

uint8_t PortIn(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void PortOut(uint16_t port, uint8_t value) {
    asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port));
}

// ES is DS throughout the program, so ES:DI reaches data.
void PortInBlock(uint16_t port, uint8_t* data, uint16_t count) {
    uint32_t di = reinterpret_cast<uint32_t>(data), cx = count;
    asm volatile("cld\n\trep insb" : "+D"(di), "+c"(cx) : "d"(port) : "memory");
}

void PortOutBlock(uint16_t port, const uint8_t* data, uint16_t count) {
    uint32_t si = reinterpret_cast<uint32_t>(data), cx = count;
    asm volatile("cld\n\trep outsb" : "+S"(si), "+c"(cx) : "d"(port) : "memory");
}

void DisableInterrupts() {
    asm volatile("cli" ::: "memory");
}
void EnableInterrupts() {
    asm volatile("sti" ::: "memory");
}

uint8_t TextPeek(uint16_t offset) {
    return FarPeek(TextSegment, offset);
}
void TextPoke(uint16_t offset, uint8_t value) {
    FarPoke(TextSegment, offset, value);
}
uint8_t VideoPeek(uint16_t offset) {
    return FarPeek(GraphicsSegment, offset);
}
void VideoPoke(uint16_t offset, uint8_t value) {
    FarPoke(GraphicsSegment, offset, value);
}
void VideoFill(uint16_t offset, uint16_t length, uint8_t value) {
    // A fill that runs past the window's last byte goes on at its first.
    uint32_t toEnd = 0x10000u - offset;
    if (length > toEnd) {
        FarFill(GraphicsSegment, 0, static_cast<uint16_t>(length - toEnd), value);
        length = static_cast<uint16_t>(toEnd);
    }
    FarFill(GraphicsSegment, offset, length, value);
}

// --- BIOS video -----------------------------------------------------------------

void BiosSetVideoMode(uint8_t mode) {
    Registers r = Ax(mode);
    Interrupt<0x10>(r);
}

namespace {

struct TextModeRecipe {
    uint8_t rows;
    uint8_t scanLines; // INT 10h AH = 12h, BL = 30h: 0 = 200, 1 = 350, 2 = 400
    uint16_t fontLoad; // INT 10h AX after the mode set, 0 = none
};

// 28 rows: the 8x14 font on 400 lines; 43: the 8x8 font on 350 lines; 50:
// the 8x8 font on 400 lines.
const TextModeRecipe TextModes[] = {
    {25, 2, 0},
    {28, 2, 0x1111},
    {43, 1, 0x1112},
    {50, 2, 0x1112},
};

} // namespace

void BiosSetTextMode(uint8_t rows) {
    const TextModeRecipe* recipe = &TextModes[0];
    for (const TextModeRecipe& m : TextModes)
        if (m.rows == rows)
            recipe = &m;
    Registers r = Ax(static_cast<uint16_t>(0x1200 | recipe->scanLines));
    r.bx = 0x30;
    Interrupt<0x10>(r);
    BiosSetVideoMode(3);
    if (recipe->fontLoad != 0) {
        r = Ax(recipe->fontLoad);
        Interrupt<0x10>(r);
    }
}

uint8_t BiosVideoMode() {
    return FarPeek(BiosDataSegment, 0x49);
}
uint8_t BiosTextRows() {
    return static_cast<uint8_t>(FarPeek(BiosDataSegment, 0x84) + 1);
}

void BiosSetCursorShape(uint8_t startLine, uint8_t endLine) {
    Registers r = Ax(0x0100);
    r.cx = static_cast<uint16_t>(startLine << 8 | endLine);
    Interrupt<0x10>(r);
}

void BiosSetCursorPosition(uint8_t column, uint8_t row) {
    Registers r = Ax(0x0200);
    r.dx = static_cast<uint16_t>(row << 8 | column);
    Interrupt<0x10>(r);
}

void BiosGetCursorPosition(uint8_t& column, uint8_t& row) {
    Registers r = Ax(0x0300);
    Interrupt<0x10>(r);
    column = static_cast<uint8_t>(r.dx);
    row = static_cast<uint8_t>(r.dx >> 8);
}

namespace {

uint16_t Vesa(uint16_t function, uint16_t bx, uint16_t dx) {
    Registers r = Ax(function);
    r.bx = bx;
    r.dx = dx;
    Interrupt<0x10>(r);
    return r.ax;
}

} // namespace

uint16_t VesaSetMode(uint16_t mode) {
    return Vesa(0x4F02, mode, 0);
}
uint16_t VesaSetBank(uint16_t bank) {
    return Vesa(0x4F05, 0, bank);
}
uint16_t VesaSetPowerState(uint16_t state) {
    return Vesa(0x4F10, state, 0);
}

// --- Keyboard ---------------------------------------------------------------------

bool KeyWaiting() {
    Registers r = Ax(0x0100);
    return !InterruptZero<0x16>(r);
}

uint16_t KeyRead() {
    Registers r = Ax(0x0000);
    Interrupt<0x16>(r);
    return r.ax;
}

uint8_t KeyShiftState() {
    Registers r = Ax(0x0200);
    Interrupt<0x16>(r);
    return static_cast<uint8_t>(r.ax);
}

// --- Time and speaker ----------------------------------------------------------------

TimeOfDay DosGetTime() {
    Registers r = Ax(0x2C00);
    Interrupt<0x21>(r);
    return TimeOfDay{static_cast<uint8_t>(r.cx >> 8), static_cast<uint8_t>(r.cx),
                     static_cast<uint8_t>(r.dx >> 8), static_cast<uint8_t>(r.dx)};
}

void DelayMs(uint16_t milliseconds) {
    PitWaitMs(milliseconds);
}

void SpeakerOn(uint16_t frequency) {
    if (frequency == 0) {
        SpeakerOff();
        return;
    }
    uint32_t divisor = PitFrequency / frequency;
    if (divisor > 0xFFFF)
        divisor = 0xFFFF;
    // The Ctrl-Break beep may come between these writes and split the
    // divisor's two bytes.
    uint32_t flags = InterruptsOff();
    PortOut(0x43, 0xB6); // channel 2, lo/hi, square wave
    PortOut(0x42, static_cast<uint8_t>(divisor));
    PortOut(0x42, static_cast<uint8_t>(divisor >> 8));
    PortOut(0x61, static_cast<uint8_t>(PortIn(0x61) | 0x03));
    InterruptsRestore(flags);
}

void SpeakerOff() {
    uint32_t flags = InterruptsOff();
    PortOut(0x61, static_cast<uint8_t>(PortIn(0x61) & 0xFC));
    InterruptsRestore(flags);
}

// --- Heap: DOS memory blocks, the handle is the segment ---------------------------------

uint32_t HeapLargestFree() {
    Registers r = Ax(0x4800);
    r.bx = 0xFFFF;
    if (!Interrupt<0x21>(r)) {
        // Granted (1 MB free cannot happen, but give it back all the same).
        HeapFree(r.ax, 0);
        return 0xFFFF0;
    }
    return static_cast<uint32_t>(r.bx) * 16;
}

HeapBlock HeapAllocate(uint16_t size) {
    if (size == 0)
        return 0;
    Registers r = Ax(0x4800);
    r.bx = static_cast<uint16_t>((static_cast<uint32_t>(size) + 15) >> 4);
    if (Interrupt<0x21>(r))
        return 0;
    return r.ax;
}

void HeapFree(HeapBlock block, uint16_t) {
    if (block == 0)
        return;
    uint16_t ax = 0x4900;
    asm volatile("pushw %%es\n\t"
                 "movw %w1, %%es\n\t"
                 "int $0x21\n\t"
                 "popw %%es"
                 : "+a"(ax)
                 : "r"(block)
                 : "memory", "cc");
}

void HeapFromText(HeapBlock block, uint16_t blockOffset, uint16_t textOffset, uint16_t length) {
    if (block != 0)
        FarCopy(block, blockOffset, TextSegment, textOffset, length);
}

void HeapToText(HeapBlock block, uint16_t blockOffset, uint16_t textOffset, uint16_t length) {
    if (block != 0)
        FarCopy(TextSegment, textOffset, block, blockOffset, length);
}

// --- Ctrl-Break vector ------------------------------------------------------------------

uint32_t BreakVectorGet() {
    return DosFarPointer(0x3500 | BreakInterrupt);
}

void BreakVectorSet(uint32_t vector) {
    VectorSet(BreakInterrupt, vector);
}

void BreakHandlerInstall(BreakHandler handler) {
    // A second install must not take the stub itself for the vector to put
    // back at the exit.
    uint32_t current = BreakVectorGet();
    if (current != StubVector())
        replacedBreakVector = current;
    // With BREAK ON, DOS looks for a Ctrl+C in the keyboard buffer on every
    // INT 21h call (the time of day included), takes it and writes "^C" on
    // the screen before it calls INT 23h.
    if (replacedBreakCheck == BreakCheckUntouched) {
        replacedBreakCheck = BreakCheck();
        BreakCheckSet(0);
    }
    DosSetBreakHandler(handler);
    BreakVectorSet(StubVector());
    VectorSet(CtrlCInterrupt, CodeVector(DosIgnoreCtrlC));
}

// --- MSCDEX -------------------------------------------------------------------------------

void MultiplexCall(MultiplexRegisters& registers, void* buffer) {
    Registers r{registers.ax, registers.bx, registers.cx, registers.dx, 0, 0};
    if (buffer != nullptr)
        r.bx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(buffer));
    Interrupt<0x2F>(r);
    registers = MultiplexRegisters{r.ax, r.bx, r.cx, r.dx};
}

uint32_t FarAddressOf(const void* object) {
    return static_cast<uint32_t>(DataSegment()) << 16 |
           static_cast<uint16_t>(reinterpret_cast<uintptr_t>(object));
}

// --- Program ----------------------------------------------------------------------------------

uint8_t CommandTail(char tail[128]) {
    uint8_t length = FarPeek(dosPspSegment, 0x80);
    if (length > 127)
        length = 127;
    // The tail ends at the CR even where the length byte says more (7Fh for
    // the long command lines of some shells).
    uint8_t i = 0;
    for (; i < length; ++i) {
        char c = static_cast<char>(FarPeek(dosPspSegment, static_cast<uint16_t>(0x81 + i)));
        if (c == '\r')
            break;
        tail[i] = c;
    }
    tail[i] = 0;
    return i;
}

void ProgramExit(uint8_t code) {
    // DOS puts back INT 22h-24h on exit, not INT 1Bh: never leave the vector
    // pointing into memory that is about to be freed.
    if (replacedBreakVector != 0 && BreakVectorGet() == StubVector())
        BreakVectorSet(replacedBreakVector);
    if (replacedBreakCheck != BreakCheckUntouched)
        BreakCheckSet(replacedBreakCheck);
    Registers r = Ax(static_cast<uint16_t>(0x4C00 | code));
    Interrupt<0x21>(r);
    for (;;) {
    }
}
