// NOFPU: makes the PC one without a coprocessor and reports a program that
// needs one. It sets CR0.EM (as such a PC's BIOS leaves it: every x87
// instruction then raises interrupt 7), points INT 7 at its trap and stays
// resident. The trap (nofpu_trap.S) puts 87h out on port E9h (QEMU's debug
// console, for the harness), prints where the instruction was and ends the
// program with exit code 7. EM stays set for the programs after it.
#include "dos/interrupts.h"

extern "C" void NofpuTrap();
extern "C" char __stack_top[];

extern "C" [[noreturn]] void DosMain() {
    Registers r{};
    r.ax = 0x2507; // set the INT 7 vector to DS:DX (DS is this tool's segment)
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(NofpuTrap));
    Interrupt<0x21>(r);
    asm volatile("movl %%cr0, %%eax\n\t"
                 "orl $4, %%eax\n\t"
                 "movl %%eax, %%cr0"
                 :
                 :
                 : "eax");
    r = Registers{};
    r.ax = 0x3100; // stay resident: the PSP, code, data and stack
    r.dx = static_cast<uint16_t>((reinterpret_cast<uintptr_t>(__stack_top) + 15) >> 4);
    Interrupt<0x21>(r);
    for (;;) {
    }
}
