/*
 * Holds the row count in textRows between entering and leaving, so an EnterGraphicScreen must come
 * before its LeaveGraphicScreen.
 */
#include "mixer/graphics/graphic_screen.h"

#include "console/console.h"
#include "mixer/graphics/mode13.h"

namespace {

const uint8_t MessageColour = 4; // red
const uint16_t MessageTicks = 256;
const uint16_t TickMs = 10;

uint8_t textRows = 25;

} // namespace

void EnterGraphicScreen() {
    textRows = ScreenRows();
    SetMode13();
}

void LeaveGraphicScreen() {
    // The key that ended the screen may still be waiting and would otherwise act on the text
    // screen.
    DiscardKeys();
    SetTextMode(textRows);
}

void ShowNoCardMessage(int16_t y) {
    DrawFontText(48, y, "SB DSP not found. Exiting...", MessageColour);
    for (uint16_t tick = 0; tick < MessageTicks; ++tick)
        Delay(TickMs);
}

void DiscardKeys() {
    while (KeyPressed())
        ReadKey();
}
