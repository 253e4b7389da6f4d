// libFuzzer target: any bytes from the terminal, in reads of any size, some
// followed by the lone-Esc wait running out, through the whole road of a
// key: the sequence reader, the key decoder, the BIOS codes and the
// simulated keyboard's buffer. Every key read back is the one typed, and
// what the reader holds back stays small.
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/terminal/key_hold.h"
#include "host/terminal/terminal_keys.h"

#include <cstdlib>

namespace {

void Drain(TerminalKeyDecoder& decoder, bool force) {
    TerminalKey key;
    while (decoder.Next(key, force)) {
        if (key.action == TerminalKey::Type) {
            if (key.code == 0)
                std::abort();
            TypeAndHoldKey(key.code);
            if (!SimKeyWaiting() || SimKeyRead() != key.code)
                std::abort();
        } else if (key.action != TerminalKey::CtrlBreak && key.action != TerminalKey::Quit) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool powered = false;
    if (!powered) {
        SimPowerOn(MachineConfig{});
        powered = true;
    }
    TerminalKeyDecoder decoder;
    // Each read: a byte giving its length (low bits) and whether the wait
    // runs out after it (high bit), then that many bytes.
    size_t at = 0;
    while (at < size) {
        uint8_t control = data[at++];
        size_t length = control & 0x1F;
        if (length > size - at)
            length = size - at;
        decoder.Push(reinterpret_cast<const char*>(data + at), length);
        at += length;
        Drain(decoder, false);
        if (control & 0x80)
            Drain(decoder, true);
    }
    Drain(decoder, true);
    if (decoder.Pending())
        std::abort(); // a forced read leaves nothing waiting
    return 0;
}
