// The simulated VGA's registers: the DAC (6-bit components), the attribute
// controller and the sequencer.
#pragma once

#include <cstdint>

void SimVgaReset();
void SimDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
void SimSetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
uint8_t SimAttributeRegister(uint8_t index); // 00h..0Fh palette, 11h border
uint8_t SimBorderColor();
uint8_t SimSequencerRegister(uint8_t index);
bool SimScreenOff(); // sequencer register 01h bit 5
// Palette the VGA's mode set loads for 256-colour modes (768 bytes).
void SimLoadDefault256Palette();
void SimLoadTextPalette();
