// libFuzzer target: any events a page can forward to the browser keyboard
// (key downs and ups with any code and key text and modifiers, bar keys of
// any name, any text typed, the focus lost), in any order, with the run's
// safe points coming at any time. Nothing waits without end: once every key
// is let go and the holds are over, nothing is left to hand over and the
// port shows no key down.
#include "host/front_end/browser_keys.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"

#include <cstdlib>
#include <string>

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::string Text() {
        size_t length = Byte() & 0x1F;
        if (length > size - at)
            length = size - at;
        std::string text(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return text;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SimPowerOn(MachineConfig{});
    BrowserKeyboard keys;
    Input in{data, size};
    uint64_t now = 0;
    while (in.at < in.size) {
        uint8_t op = in.Byte();
        int modifiers = op >> 4;
        switch (op & 0x07) {
        case 0: {
            std::string code = in.Text();
            keys.Down(code, in.Text(), modifiers, (op & 0x08) != 0);
            break;
        }
        case 1:
            keys.Up(in.Text(), modifiers);
            break;
        case 2:
            keys.Tap(in.Text(), modifiers);
            break;
        case 3:
            keys.Text(in.Text(), modifiers);
            break;
        case 4:
            keys.LetGo();
            break;
        default:
            now += in.Byte();
            keys.Deliver(now);
            while (SimKeyWaiting())
                SimKeyRead();
            break;
        }
    }
    keys.LetGo();
    keys.Deliver(now);
    keys.Deliver(now + BrowserKeyboard::ShortestHoldMs);
    if (keys.Waiting() || (SimPort60() != 0 && (SimPort60() & 0x80) == 0))
        std::abort();
    return 0;
}
