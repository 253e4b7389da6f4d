/*
 * Moves the cursor and writes text there, and builds a gauge cell by cell from the same calls.
 */
#include "mixer/textwin/write_at.h"

#include "console/console.h"
#include "console/text_util.h"

void WriteAt(uint8_t column, uint8_t row, const char* text) {
    GotoXY(column, row);
    ConsoleWrite(text);
}

void WriteCharAt(uint8_t column, uint8_t row, char character) {
    GotoXY(column, row);
    ConsoleWriteChar(character);
}

void WriteRightAligned(const char* text, uint8_t width) {
    for (uint16_t i = TextLength(text); i < width; ++i)
        ConsoleWriteChar(' ');
    ConsoleWrite(text);
}

// The filled part is rounded down: width 30 at 55 percent gives 1650 / 100 = 16 cells. Percent
// must not exceed 100, or the bar runs past its width. A rest of 0 leaves the remaining cells as
// they were.
void DrawBar(uint8_t column, uint8_t row, uint8_t width, uint8_t percent, uint8_t fill,
             uint8_t rest) {
    uint16_t filled = static_cast<uint16_t>(width * percent / 100);
    for (uint16_t i = 0; i < filled; ++i)
        WriteCharAt(static_cast<uint8_t>(column + i), row, static_cast<char>(fill));
    if (rest == 0)
        return;
    for (uint16_t i = filled; i < width; ++i)
        WriteCharAt(static_cast<uint8_t>(column + i), row, static_cast<char>(rest));
}
