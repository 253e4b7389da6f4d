#include "mixer/textwin/screen_utils.h"

#include "console/pc_ports.h"
#include "console/platform.h"

namespace {

ConsoleWindow recordedWindow = {1, 1, 80, 25};

const uint16_t PowerStates[4] = {0x0001, 0x0101, 0x0201, 0x0401};

// Gives the keyboard time to take the command byte before the mask.
void KeyboardSettle() {
    // volatile keeps the compiler from dropping a loop that has no other effect.
    volatile uint16_t spins = 0;
    while (spins < 1024)
        spins = static_cast<uint16_t>(spins + 1);
}

} // namespace

void SetBorderColor(uint8_t colour) {
    PortIn(InputStatusPort);                // address flip-flop back to "index"
    PortOut(AttributeControllerPort, 0x31); // overscan register, palette address source kept on
    PortOut(AttributeControllerPort, colour);
}

void ShowNormalCursor() {
    BiosSetCursorShape(0x07, 0x08);
}

void HideCursor() {
    // Bit 5 of the start line (20h) switches the cursor off.
    BiosSetCursorShape(0x20, 0x00);
}

void SaveScreenWindow() {
    recordedWindow = GetConsoleWindow();
}

void RestoreScreenWindow() {
    SetConsoleWindow(recordedWindow.left, recordedWindow.top, recordedWindow.right,
                     recordedWindow.bottom);
}

uint8_t ScreenRowsRecorded() {
    return recordedWindow.bottom;
}

void SetDisplayPowerState(uint8_t level) {
    if (level < 4)
        VesaSetPowerState(PowerStates[level]);
}

void Beep(uint16_t duration, uint16_t frequency) {
    Sound(frequency);
    Delay(duration);
    NoSound();
}

void SetKeyboardLeds(uint8_t mask) {
    DisableInterrupts();
    PortOut(KeyboardDataPort, 0xED); // set the LEDs
    KeyboardSettle();
    PortOut(KeyboardDataPort, mask);
    PortOut(InterruptControllerPort, 0x20); // end of interrupt
    EnableInterrupts();
}

uint8_t ReadShiftState() {
    return KeyShiftState();
}
