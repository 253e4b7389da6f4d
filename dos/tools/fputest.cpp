// FPUTEST: runs coprocessor instructions (fninit, then fnstsw into a word
// that holds 5A5Ah) and says whether a coprocessor answered (the status
// word comes back 0). Under NOFPU the first one traps and this never
// prints: the harness's proof that a PC without a coprocessor is what the
// programs run on.
#include "dos/interrupts.h"

namespace {

void Say(const char* text) {
    Registers r{};
    r.ax = 0x0900;
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text));
    Interrupt<0x21>(r);
}

} // namespace

extern "C" [[noreturn]] void DosMain() {
    uint16_t status = 0x5A5A;
    asm volatile("fninit\n\t"
                 "fnstsw %0"
                 : "+m"(status));
    Say(status == 0 ? "FPUTEST: the instructions ran, a coprocessor answered\r\n$"
                    : "FPUTEST: the instructions ran, no coprocessor answered\r\n$");
    Registers r{};
    r.ax = 0x4C00;
    Interrupt<0x21>(r);
    for (;;) {
    }
}
