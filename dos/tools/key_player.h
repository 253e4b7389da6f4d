// Plays a key script into the BIOS keyboard buffer from KEYFEED's INT 16h
// hook, with the same rules as the host launcher's --keys player: keys and
// shots wait until the program waits for a key (it blocks in a key read, or
// it has tested for a key twice in a row and found none); a wait lets that
// much time pass first.
//
// The script comes as a steps file, one step a line:
//   K hhhh   a key: BIOS code in hex (scan code high, character low)
//   W n      a wait of n milliseconds
//   S        a screen shot, written to SHOT1.SCR, SHOT2.SCR, ...
//   S n      a shot, then its number out on port E9h (the debug console of
//            Bochs and QEMU) and the program held still for n milliseconds,
//            so the machine can capture its display as the shot shows it
#pragma once

#include <stdint.h>

// Answers false for a line it does not understand (or too many steps).
bool LoadKeySteps(const char* text, uint16_t length);
uint16_t KeyStepCount();
// The program found the buffer empty; blocking for a key read.
void KeyPlayerOnKeyWait(bool blocking, uint8_t emptyPolls);
// Set when the program waited for a key after the last step.
bool KeyScriptEnded();
uint8_t ShotsTaken();

// Provided by the feeder: puts a key into the BIOS buffer, takes a shot,
// and ends the program when the script has run out.
void FeederTypeKey(uint16_t key);
void FeederTakeShot(uint8_t number);
void FeederEndProgram();
