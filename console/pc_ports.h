// The PC's own I/O ports that both programs touch, each named once.
#pragma once

#include <stdint.h>

const uint16_t InterruptControllerPort = 0x20; // the master PIC's command port
const uint16_t KeyboardDataPort = 0x60;        // last scan code in, commands out
const uint16_t AttributeControllerPort = 0x3C0;
const uint16_t SequencerIndexPort = 0x3C4;
const uint16_t SequencerDataPort = 0x3C5;
// The DAC: read index, write index, data (red, green, blue).
const uint16_t DacReadIndex = 0x3C7;
const uint16_t DacWriteIndex = 0x3C8;
const uint16_t DacData = 0x3C9;
const uint16_t InputStatusPort = 0x3DA; // retrace bits; reading resets the 3C0h flip-flop
