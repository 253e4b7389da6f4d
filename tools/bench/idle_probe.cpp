// A small waiting program for the host launcher: it moves a bar across the
// screen once per millisecond-paced pass, as the mixer's meters do, polls
// the keyboard and shows the BIOS code of every key it reads. Esc ends it.
// The terminal benchmark idles it, and it shows what a terminal's keys
// arrive as.
#include "console/platform.h"
#include "host/launcher/run.h"

#include <cstdio>

namespace {

void WriteText(int column, int row, const char* text, uint8_t attribute) {
    for (int i = 0; text[i] != 0; ++i) {
        uint16_t offset = static_cast<uint16_t>((row - 1) * 160 + (column - 1 + i) * 2);
        TextPoke(offset, static_cast<uint8_t>(text[i]));
        TextPoke(static_cast<uint16_t>(offset + 1), attribute);
    }
}

void ClearScreen() {
    for (uint16_t offset = 0; offset < 80 * 25 * 2; offset += 2) {
        TextPoke(offset, ' ');
        TextPoke(static_cast<uint16_t>(offset + 1), 0x1F);
    }
}

void DrawBar(unsigned pass) {
    int length = static_cast<int>(pass / 20 % 61);
    for (int column = 0; column < 60; ++column) {
        uint16_t offset = static_cast<uint16_t>((9 * 160) + (10 + column) * 2);
        TextPoke(offset, column < length ? 0xDB : 0xB0);
        TextPoke(static_cast<uint16_t>(offset + 1), column < 45 ? 0x1A : 0x1C);
    }
}

void ProbeMain() {
    BiosSetCursorShape(0x20, 0x00);
    ClearScreen();
    WriteText(3, 2, "Key probe: every key shows its BIOS code. Esc ends.", 0x1E);
    for (unsigned pass = 0;; ++pass) {
        DrawBar(pass);
        if (KeyWaiting()) {
            uint16_t key = KeyRead();
            char line[64];
            std::snprintf(line, sizeof line, "last key: scan %02Xh, character %02Xh ", key >> 8,
                          key & 0xFF);
            WriteText(3, 5, line, 0x1F);
            if ((key & 0xFF) == 0x1B)
                return;
        }
        DelayMs(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    return RunLauncher(argc, argv, "idle_probe", ProbeMain);
}
