/*
 * Wraps the INT 21h file calls, which report failure through the carry flag. Opening and creating
 * share one helper that turns carry into NoFile, and text and near writes all end in FileWriteFar.
 * Near pointers are passed as 16-bit offsets, so names and buffers must lie in the program's data
 * segment.
 */
#include "dos/tools/dos_file.h"

#include "dos/far_memory.h"
#include "dos/interrupts.h"

namespace {

uint16_t Length(const char* text) {
    uint16_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

uint16_t Handle(const char* name, uint16_t function) {
    Registers r = Ax(function);
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
    return Interrupt<0x21>(r) ? NoFile : r.ax;
}

} // namespace

uint16_t FileCreate(const char* name) {
    return Handle(name, 0x3C00);
}
uint16_t FileOpen(const char* name) {
    return Handle(name, 0x3D00);
}

bool FileWriteFar(uint16_t handle, uint16_t segment, uint16_t offset, uint16_t length) {
    uint16_t ax = 0x4000;
    uint8_t carry;
    // DS is switched only around the call. Restoring it with a pop leaves the flags alone, so the
    // carry read afterwards is still DOS's.
    asm volatile("pushw %%ds\n\t"
                 "movw %w[segment], %%ds\n\t"
                 "int $0x21\n\t"
                 "popw %%ds\n\t"
                 "setc %[carry]"
                 : "+a"(ax), [carry] "=q"(carry)
                 : "b"(handle), "c"(length), "d"(offset), [segment] "S"(segment)
                 : "memory", "cc");
    // A full disk gives a short count without carry, so the count must match as well.
    return carry == 0 && ax == length;
}

bool FileWrite(uint16_t handle, const void* data, uint16_t length) {
    return FileWriteFar(handle, DataSegment(),
                        static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data)), length);
}

bool FileWriteText(uint16_t handle, const char* text) {
    return FileWrite(handle, text, Length(text));
}

uint16_t FileRead(uint16_t handle, void* data, uint16_t length) {
    Registers r = Ax(0x3F00);
    r.bx = handle;
    r.cx = length;
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data));
    // Answers 0 both at the end of the file and on an error.
    return Interrupt<0x21>(r) ? 0 : r.ax;
}

void FileClose(uint16_t handle) {
    Registers r = Ax(0x3E00);
    r.bx = handle;
    Interrupt<0x21>(r);
}

void PrintText(const char* text) {
    FileWriteText(1, text);
}
