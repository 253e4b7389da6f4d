// Memory outside the data segment (video memory, DOS memory blocks, the PSP,
// the BIOS data area) is reached through FS, which compiled code never uses,
// or through DS/ES saved and put back within one asm statement.
#pragma once

#include <stdint.h>

// A byte or a word at segment:offset.
template <typename T> inline T FarLoad(uint16_t segment, uint16_t offset) {
    T value;
    asm volatile("movw %w1, %%fs\n\tmov %%fs:(%2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<uint32_t>(offset))
                 : "memory");
    return value;
}

template <typename T> inline void FarStore(uint16_t segment, uint16_t offset, T value) {
    asm volatile("movw %w0, %%fs\n\tmov %2, %%fs:(%1)"
                 :
                 : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value)
                 : "memory");
}

inline uint8_t FarPeek(uint16_t segment, uint16_t offset) {
    return FarLoad<uint8_t>(segment, offset);
}
inline void FarPoke(uint16_t segment, uint16_t offset, uint8_t value) {
    FarStore<uint8_t>(segment, offset, value);
}
inline uint16_t FarPeekWord(uint16_t segment, uint16_t offset) {
    return FarLoad<uint16_t>(segment, offset);
}
inline void FarPokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    FarStore<uint16_t>(segment, offset, value);
}

inline uint16_t DataSegment() {
    uint16_t segment;
    asm("movw %%ds, %0" : "=r"(segment));
    return segment;
}

inline uint16_t CodeSegment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// Stores length bytes of value from segment:offset on, two at a time where
// it can (a word store costs a 386 what a byte store does); offset + length
// stays within the segment.
inline void FarFill(uint16_t segment, uint16_t offset, uint16_t length, uint8_t value) {
    uint32_t di = offset, words = length >> 1, word = value * 0x0101u;
    asm volatile("pushw %%es\n\t"
                 "movw %w3, %%es\n\t"
                 "cld\n\t"
                 "rep stosw\n\t"
                 "testb $1, %b4\n\t"
                 "jz 1f\n\t"
                 "stosb\n"
                 "1:\n\t"
                 "popw %%es"
                 : "+D"(di), "+c"(words), "+a"(word)
                 : "r"(segment), "q"(length)
                 : "memory", "cc");
}

// Copies length bytes from source segment:offset to target segment:offset.
inline void FarCopy(uint16_t targetSegment, uint16_t targetOffset, uint16_t sourceSegment,
                    uint16_t sourceOffset, uint16_t length) {
    uint32_t si = sourceOffset, di = targetOffset, cx = length;
    asm volatile("pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movw %w3, %%es\n\t"
                 "movw %w4, %%ds\n\t"
                 "cld\n\t"
                 "rep movsb\n\t"
                 "popw %%es\n\t"
                 "popw %%ds"
                 : "+S"(si), "+D"(di), "+c"(cx)
                 : "r"(targetSegment), "r"(sourceSegment)
                 : "memory");
}
