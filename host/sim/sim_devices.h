// What the platform layer of the simulated PC calls inside the devices.
// Not for tests: they use sim.h.
#pragma once

#include <cstdint>

uint8_t SimVideoPeek(uint16_t offset);
void SimVideoPoke(uint16_t offset, uint8_t value);
void SimBiosSetVideoMode(uint8_t mode);
void SimBiosSetTextMode(uint8_t rows);
uint8_t SimBiosVideoMode();
uint8_t SimBiosTextRows();
void SimBiosSetCursorShape(uint8_t start, uint8_t end);
void SimBiosSetCursorPosition(uint8_t column, uint8_t row);
uint16_t SimVesaSetMode(uint16_t mode);
uint16_t SimVesaSetBank(uint16_t bank);
uint16_t SimVesaSetPowerState(uint16_t state);
