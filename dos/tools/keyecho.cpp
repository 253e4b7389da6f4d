// KEYECHO: a stand-in program for testing KEYFEED. It reads keys, the first
// with a blocking read and the others after polling for them, and writes
// each BIOS code in hex on the top row until Esc; its exit code is the
// number of keys read, Esc included.
#include "console/platform.h"
#include "dos/tools/tool_args.h"

extern "C" [[noreturn]] void DosMain() {
    uint8_t count = 0;
    uint16_t key = 0;
    while (key != 0x011B) {
        if (count > 0) {
            while (!KeyWaiting()) {
            }
        }
        key = KeyRead();
        char hex[5];
        FormatHex(hex, key, 4);
        for (uint8_t i = 0; i < 4; ++i)
            TextPoke(static_cast<uint16_t>(count * 10 + i * 2), static_cast<uint8_t>(hex[i]));
        ++count;
    }
    ProgramExit(count);
}
