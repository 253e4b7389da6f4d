// The keyboard: the BIOS buffer (16 slots, 15 usable, as at 40:1Eh), the
// shift-state byte, and the controller's data port 60h, which shows the last
// byte the keyboard sent: make and break codes, and FAh after a command.
// Writing EDh to port 60h announces an LED mask, which the next write gives.
// A key can be held for a span of time: its make code shows until the span
// ends, then its break code (unless the keyboard has sent something since).
#include "host/sim/keyboard.h"

#include "host/sim/bus.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"

#include <deque>

namespace {

struct Keyboard {
    std::deque<uint16_t> buffer;
    uint8_t shiftState = 0x20; // Num Lock on, as most BIOSes start
    uint8_t port60 = 0x00;
    bool expectLedMask = false;
    uint8_t leds = 0;
    std::vector<uint8_t> ledLog;
    KeyWaitHook hook;
    unsigned emptyPolls = 0;
    uint8_t heldScan = 0; // 0: no timed hold under way
    uint64_t releaseAt = 0;
};

Keyboard keyboard;

const size_t BufferCapacity = 15;
const uint8_t LastPlainScan = 0x58; // F12
const uint64_t BiosCallCost = 5;    // microseconds per INT 16h call
// With nobody to type, a program that keeps polling would never end.
const unsigned UnattendedPollLimit = 2000000;

// The keyboard sends the break code of a timed hold once its span is over.
void ReleaseWhenDue() {
    if (keyboard.heldScan != 0 && SimNow() >= keyboard.releaseAt) {
        keyboard.port60 = static_cast<uint8_t>(keyboard.heldScan | 0x80);
        keyboard.heldScan = 0;
    }
}

uint8_t KeyboardRead(uint16_t port) {
    if (port == 0x64)
        return 0x1C;
    ReleaseWhenDue();
    return keyboard.port60;
}

void KeyboardWrite(uint16_t port, uint8_t value) {
    if (port != 0x60)
        return;
    if (keyboard.expectLedMask) {
        keyboard.expectLedMask = false;
        keyboard.leds = value & 0x07;
        keyboard.ledLog.push_back(keyboard.leds);
    } else if (value == 0xED) {
        keyboard.expectLedMask = true;
    }
    keyboard.port60 = 0xFA; // the keyboard acknowledges every byte
}

} // namespace

void SimKeyboardReset(const MachineConfig&) {
    keyboard = Keyboard{};
    SimBusAttach(0x60, 0x60, KeyboardRead, KeyboardWrite);
    SimBusAttach(0x64, 0x64, KeyboardRead, KeyboardWrite);
}

bool SimTypeKey(uint16_t key) {
    uint8_t scan = static_cast<uint8_t>(key >> 8);
    keyboard.heldScan = 0;
    keyboard.port60 = static_cast<uint8_t>(scan | 0x80);
    if (keyboard.buffer.size() >= BufferCapacity)
        return false;
    keyboard.buffer.push_back(key);
    return true;
}

void SimPressKey(uint8_t scan) {
    keyboard.heldScan = 0;
    keyboard.port60 = scan & 0x7F;
}
void SimReleaseKey(uint8_t scan) {
    keyboard.heldScan = 0;
    keyboard.port60 = static_cast<uint8_t>(scan | 0x80);
}
void SimHoldKey(uint8_t scan, uint64_t microseconds) {
    keyboard.port60 = scan & 0x7F;
    keyboard.heldScan = scan & 0x7F;
    keyboard.releaseAt = SimNow() + microseconds;
}
bool SimHoldTypedKey(uint16_t key, uint64_t microseconds) {
    uint8_t scan = static_cast<uint8_t>(key >> 8);
    // Codes the BIOS makes up for combinations (Alt+digit, Ctrl+arrow, F11
    // and up) are no single make code of the keyboard.
    if (scan == 0 || scan > LastPlainScan)
        return false;
    SimHoldKey(scan, microseconds);
    return true;
}
size_t SimKeysWaiting() {
    return keyboard.buffer.size();
}
void SimSetShiftState(uint8_t state) {
    keyboard.shiftState = state;
}
uint8_t SimKeyboardLeds() {
    return keyboard.leds;
}
std::vector<uint8_t> SimLedLog() {
    return keyboard.ledLog;
}
uint8_t SimPort60() {
    ReleaseWhenDue();
    return keyboard.port60;
}
void SimSetKeyWaitHook(KeyWaitHook hook) {
    keyboard.hook = std::move(hook);
}

bool SimKeyWaiting() {
    SimAdvance(BiosCallCost);
    SimSyncRealTime();
    if (!keyboard.buffer.empty()) {
        keyboard.emptyPolls = 0;
        return true;
    }
    ++keyboard.emptyPolls;
    if (keyboard.hook)
        keyboard.hook(false, keyboard.emptyPolls);
    else if (keyboard.emptyPolls > UnattendedPollLimit)
        throw SimNoInput("the program polls for a key and none will come");
    return !keyboard.buffer.empty();
}

uint16_t SimKeyRead() {
    SimAdvance(BiosCallCost);
    if (keyboard.buffer.empty() && keyboard.hook)
        keyboard.hook(true, keyboard.emptyPolls);
    if (keyboard.buffer.empty())
        throw SimNoInput("the program waits for a key and none will come");
    keyboard.emptyPolls = 0;
    uint16_t key = keyboard.buffer.front();
    keyboard.buffer.pop_front();
    return key;
}

uint8_t SimShiftState() {
    return keyboard.shiftState;
}
