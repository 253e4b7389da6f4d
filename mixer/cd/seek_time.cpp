#include "mixer/cd/seek_time.h"

#include "console/console.h"
#include "mixer/cd/cd_player.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/text_window.h"

#include <stdint.h>

namespace {

const uint8_t ShortestSeek = 1;
const uint8_t LongestSeek = 60;

void Shorter() {
    if (cdPlayer.seekTime > ShortestSeek)
        --cdPlayer.seekTime;
}
void Longer() {
    if (cdPlayer.seekTime < LongestSeek)
        ++cdPlayer.seekTime;
}
void Three() {
    cdPlayer.seekTime = 3;
}
void Ten() {
    cdPlayer.seekTime = 10;
}

// By SeekTimeChange: where the box stands, the change, how long it stays.
struct SeekBox {
    uint8_t left;
    void (*change)();
    uint16_t waitMs;
};

const SeekBox SeekBoxes[] = {
    {48, Shorter, 300},
    {51, Longer, 300},
    {48, Three, 280},
    {51, Ten, 280},
};

// Up to ms milliseconds; a key ends it early and stays in the buffer.
void WaitUnlessKey(uint16_t ms) {
    for (uint16_t i = 0; i < ms && !KeyPressed(); ++i)
        Delay(1);
}

} // namespace

void ChangeSeekTime(SeekTimeChange change) {
    const SeekBox& box = SeekBoxes[change];
    bool drawn = TextWindowInit(dialogWindow, box.left, 7, 15, 3, White, Blue, "Seek Time");
    box.change();
    if (drawn) {
        ConsoleWriteNumber(cdPlayer.seekTime, 4);
        ConsoleWrite(" sec");
    }
    WaitUnlessKey(box.waitMs);
    TextWindowDone(dialogWindow);
}
