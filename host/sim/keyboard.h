// The simulated keyboard: the BIOS's key buffer and shift state, port 60h
// and the LEDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct MachineConfig;

void SimKeyboardReset(const MachineConfig& config);
// Types a key into the BIOS buffer (scan code high, character low); answers
// false when the 15-key buffer is full. Port 60h shows the make code, then
// the break code.
bool SimTypeKey(uint16_t key);
void SimPressKey(uint8_t scan);   // make code at port 60h, key held
void SimReleaseKey(uint8_t scan); // break code at port 60h
// Make code at port 60h now, its break code once the program time has
// passed; pressing the key again (a repeat) starts the span anew.
void SimHoldKey(uint8_t scan, uint64_t microseconds);
// The same for a key just typed (BIOS code), when its scan code is one the
// keyboard sends by itself; answers whether it is held.
bool SimHoldTypedKey(uint16_t key, uint64_t microseconds);
size_t SimKeysWaiting();
void SimSetShiftState(uint8_t state);
uint8_t SimKeyboardLeds();
std::vector<uint8_t> SimLedLog();
uint8_t SimPort60();
// Called when the program finds the buffer empty: blocking is true for a
// key read that must wait, false for a key-waiting test (emptyPolls counts
// the empty tests in a row). The hook may type keys or advance time.
typedef std::function<void(bool blocking, unsigned emptyPolls)> KeyWaitHook;
void SimSetKeyWaitHook(KeyWaitHook hook);
bool SimKeyWaiting();
uint16_t SimKeyRead();
uint8_t SimShiftState();
