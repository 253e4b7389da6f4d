// The key tables of the interactive environment: character commands, and
// extended commands by scan code (character 0).
#pragma once

#include <stdint.h>

struct KeyPress {
    uint8_t character; // upper case; 0 for an extended key
    uint8_t scan;      // the extended key's scan code
};

typedef void (*KeyCommand)(KeyPress& key);

// One row: the key runs the command.
struct KeyRow {
    uint8_t key;
    KeyCommand run;
};

// The keys first..last (the digits, Alt+1..9) run one command.
struct KeyRange {
    uint8_t first;
    uint8_t last;
    KeyCommand run;
};

// A character command may turn its key into an extended one ('+' into Up),
// which the extended table then carries out.
void RunCharacterCommand(KeyPress& key);
void RunExtendedCommand(KeyPress& key);

// A graphic screen (the oscilloscope, the dB meter) with the text layout
// closed around it and rebuilt after it.
void ShowGraphicScreen(void (*screen)());
