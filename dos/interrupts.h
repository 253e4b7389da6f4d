// Software interrupts with the registers the BIOS, DOS and MSCDEX services
// of this project take and answer. ES is the data segment during the call.
#pragma once

#include <stdint.h>

struct Registers {
    uint16_t ax, bx, cx, dx, si, di;
};

// Answers the carry flag. BP is kept: some BIOSes change it.
template <uint8_t Number> inline bool Interrupt(Registers& r) {
    uint8_t carry;
    asm volatile("pushl %%ebp\n\t"
                 "int %[number]\n\t"
                 "popl %%ebp\n\t"
                 "setc %[carry]"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si),
                   "+D"(r.di), [carry] "=m"(carry)
                 : [number] "i"(Number)
                 : "memory", "cc");
    return carry != 0;
}

// Answers the zero flag (INT 16h function 01h: set when no key waits).
template <uint8_t Number> inline bool InterruptZero(Registers& r) {
    uint8_t zero;
    asm volatile("pushl %%ebp\n\t"
                 "int %[number]\n\t"
                 "popl %%ebp\n\t"
                 "setz %[zero]"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si),
                   "+D"(r.di), [zero] "=m"(zero)
                 : [number] "i"(Number)
                 : "memory", "cc");
    return zero != 0;
}

inline Registers Ax(uint16_t ax) {
    return Registers{ax, 0, 0, 0, 0, 0};
}
