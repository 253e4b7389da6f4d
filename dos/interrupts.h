// Software interrupts with the registers the BIOS, DOS and MSCDEX services
// of this project take and answer. ES is the data segment during the call.
#pragma once

#include <stdint.h>

struct Registers {
    uint16_t ax, bx, cx, dx, si, di;
};

// Answers the flags the interrupt returned. BP is kept: some BIOSes change
// it. So are DS and ES, which compiled code takes for the data segment and
// which not every BIOS and driver leaves alone.
template <uint8_t Number> inline uint16_t InterruptFlags(Registers& r) {
    uint16_t flags;
    asm volatile("pushl %%ebp\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "int %[number]\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popl %%ebp\n\t"
                 "pushfw\n\t"
                 "popw %[flags]"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si),
                   "+D"(r.di), [flags] "=m"(flags)
                 : [number] "i"(Number)
                 : "memory", "cc");
    return flags;
}

// Answers the carry flag (DOS: the call failed).
template <uint8_t Number> inline bool Interrupt(Registers& r) {
    return (InterruptFlags<Number>(r) & 0x0001) != 0;
}

// Answers the zero flag (INT 16h function 01h: set when no key waits).
template <uint8_t Number> inline bool InterruptZero(Registers& r) {
    return (InterruptFlags<Number>(r) & 0x0040) != 0;
}

// INT 21h for the functions that answer a far pointer in ES:BX (35h, an
// interrupt vector; 52h, the list of lists): segment << 16 | offset. ES is
// put back afterwards like every other call here.
inline uint32_t DosFarPointer(uint16_t ax) {
    uint16_t bx = 0, segment;
    asm volatile("pushw %%es\n\t"
                 "int $0x21\n\t"
                 "movw %%es, %w2\n\t"
                 "popw %%es"
                 : "+a"(ax), "+b"(bx), "=r"(segment)
                 :
                 : "memory", "cc");
    return static_cast<uint32_t>(segment) << 16 | bx;
}

// Interrupts off around a port sequence the INT 1Bh handler may also run
// (the PIT's command and data ports, port 61h); answers the flags to put back.
inline uint32_t InterruptsOff() {
    uint32_t flags;
    asm volatile("pushfl\n\tpopl %0\n\tcli" : "=r"(flags) : : "memory");
    return flags;
}
inline void InterruptsRestore(uint32_t flags) {
    asm volatile("pushl %0\n\tpopfl" : : "r"(flags) : "memory", "cc");
}

inline Registers Ax(uint16_t ax) {
    return Registers{ax, 0, 0, 0, 0, 0};
}
