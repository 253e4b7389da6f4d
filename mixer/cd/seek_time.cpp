#include "mixer/cd/seek_time.h"

#include "console/console.h"
#include "mixer/cd/player_state.h"
#include "mixer/textwin/text_window.h"

#include <stdint.h>

namespace {

enum : uint8_t { Blue = 1, White = 15 };

const uint8_t ShortestSeek = 1;
const uint8_t LongestSeek = 60;

void Shorter() {
    if (seekTime > ShortestSeek)
        --seekTime;
}
void Longer() {
    if (seekTime < LongestSeek)
        ++seekTime;
}
void Three() {
    seekTime = 3;
}
void Ten() {
    seekTime = 10;
}

struct SeekKey {
    char key;
    uint8_t left;
    void (*change)();
    uint16_t waitMs;
};

const SeekKey SeekKeys[] = {
    {'<', 48, Shorter, 300},
    {'>', 51, Longer, 300},
    {'\\', 48, Three, 280},
    {'|', 51, Ten, 280},
};

// Up to ms milliseconds; a key ends it early and stays in the buffer.
void WaitUnlessKey(uint16_t ms) {
    for (uint16_t i = 0; i < ms && !KeyPressed(); ++i)
        Delay(1);
}

} // namespace

bool ChangeSeekTime(char key) {
    for (const SeekKey& k : SeekKeys) {
        if (k.key != key)
            continue;
        bool drawn = TextWindowInit(dialogWindow, k.left, 7, 15, 3, White, Blue, "Seek Time");
        k.change();
        if (drawn) {
            ConsoleWriteNumber(seekTime, 4);
            ConsoleWrite(" sec");
        }
        WaitUnlessKey(k.waitMs);
        TextWindowDone(dialogWindow);
        return true;
    }
    return false;
}
