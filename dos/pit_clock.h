// Waits timed by the PIT's channel 0, which the BIOS keeps running for its
// 18.2 Hz tick. It needs no interrupt, so it also works in an interrupt
// handler and with interrupts off.
#pragma once

#include <stdint.h>

const uint32_t PitFrequency = 1193182; // input clock, Hz

// The counter as it stands (latched read).
uint16_t PitCounter();
// Channel 0's mode as the read-back command reports it (0-5).
uint8_t PitMode();
// Channel 0 set to mode 2 or 3 with the BIOS's divisor (65536), so the
// 18.2 Hz tick keeps its rate.
void PitSetMode(uint8_t mode);
// Counter units per input clock: 2 in the BIOS's square-wave mode 3, 1 in
// the rate-generator mode 2 that some BIOSes (SeaBIOS) and programs set.
uint8_t PitCountsPerClock();
void PitWaitMs(uint16_t milliseconds);
