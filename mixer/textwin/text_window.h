// A framed window with a title and a one-cell drop shadow. It saves the
// cells it covers (shadow included) and puts them back when it closes, so
// windows must be closed in the reverse order of opening.
#pragma once

#include "console/platform.h"

#include <stdint.h>

const uint8_t MaxWindowTitle = 64;

struct TextWindow {
    uint8_t foreground;
    uint8_t background;
    uint8_t left;
    uint8_t right;
    uint8_t top;
    uint8_t bottom;
    char title[MaxWindowTitle + 1];
    HeapBlock saved; // 0 when the window is not open
    uint16_t savedSize;
};

bool TextWindowInit(TextWindow& window, uint8_t left, uint8_t top, uint8_t width, uint8_t height,
                    uint8_t foreground, uint8_t background, const char* title);
void TextWindowDraw(TextWindow& window);
void TextWindowDone(TextWindow& window);
bool TextWindowOpen(const TextWindow& window);

// The short dialogs share one window.
extern TextWindow dialogWindow;
// Closed, as at start: a dialog left open by an earlier run of the same
// machine is not open in this one.
void DialogWindowInit();
