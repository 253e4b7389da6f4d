#include "dos/tools/key_player.h"

#include "console/platform.h"
#include "dos/far_memory.h"
#include "dos/interrupts.h"

namespace {

const uint16_t MostSteps = 400;
const uint8_t WaitingPolls = 2;
// Bochs's and QEMU's debug console port: a machine that watches it learns
// that a shot was taken while the screen still shows it.
const uint16_t DebugPort = 0xE9;

struct Step {
    char kind; // 'K', 'W' or 'S'
    uint32_t value;
};

struct Player {
    Step steps[MostSteps];
    uint16_t count;
    uint16_t next;
    bool waitStarted;
    uint32_t waitStart; // BIOS ticks
    bool ended;
    uint8_t shots;
};

Player player;

uint8_t HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    return 0xFF;
}

// Reads a number in the given base from text[i..]; answers false if none.
bool ReadNumber(const char* text, uint16_t length, uint16_t& i, uint8_t base, uint32_t& value) {
    uint16_t start = i;
    value = 0;
    for (; i < length; ++i) {
        uint8_t digit = HexDigit(text[i]);
        if (digit >= base)
            break;
        value = value * base + digit;
    }
    return i > start;
}

bool ParseLine(const char* text, uint16_t length, uint16_t& i, Step& step) {
    step.kind = text[i++];
    step.value = 0;
    if (step.kind == 'S') {
        // An optional hold: "S n".
        if (i + 1 < length && text[i] == ' ' && HexDigit(text[i + 1]) < 10) {
            ++i;
            ReadNumber(text, length, i, 10, step.value);
        }
        return true;
    }
    if ((step.kind != 'K' && step.kind != 'W') || i >= length || text[i++] != ' ')
        return false;
    return ReadNumber(text, length, i, step.kind == 'K' ? 16 : 10, step.value);
}

uint32_t Ticks() {
    return static_cast<uint32_t>(FarPeekWord(0x40, 0x6E)) << 16 | FarPeekWord(0x40, 0x6C);
}

uint32_t MillisecondsSince(uint32_t start) {
    // A tick is 65536 / 1193182 s = 54.925 ms = 55 - 3/40 ms.
    uint32_t ticks = Ticks() - start;
    return ticks * 55 - ticks * 3 / 40;
}

// Answers true once the wait is over.
bool RunWait(const Step& step, bool blocking) {
    if (!player.waitStarted) {
        player.waitStarted = true;
        player.waitStart = Ticks();
    }
    while (MillisecondsSince(player.waitStart) < step.value) {
        if (!blocking)
            return false;
    }
    player.waitStarted = false;
    return true;
}

// Keeps the program (and so its screen) still for that long after a shot,
// once the shot's number is out on the debug port.
void HoldAfterShot(uint32_t milliseconds) {
    if (milliseconds == 0)
        return;
    PortOut(DebugPort, player.shots);
    // Called inside INT 16h, where interrupts may be off: the BIOS tick
    // must run while the program is held.
    uint32_t flags = InterruptsOff();
    EnableInterrupts();
    uint32_t start = Ticks();
    while (MillisecondsSince(start) < milliseconds) {
    }
    InterruptsRestore(flags);
}

} // namespace

bool LoadKeySteps(const char* text, uint16_t length) {
    player.count = 0;
    player.next = 0;
    player.waitStarted = false;
    player.ended = false;
    player.shots = 0;
    uint16_t i = 0;
    while (i < length) {
        char c = text[i];
        if (c == '\r' || c == '\n' || c == ' ') {
            ++i;
            continue;
        }
        if (player.count == MostSteps || !ParseLine(text, length, i, player.steps[player.count]))
            return false;
        ++player.count;
    }
    return true;
}

uint16_t KeyStepCount() {
    return player.count;
}
bool KeyScriptEnded() {
    return player.ended;
}
uint8_t ShotsTaken() {
    return player.shots;
}

void KeyPlayerOnKeyWait(bool blocking, uint8_t emptyPolls) {
    bool waiting = blocking || emptyPolls >= WaitingPolls;
    while (player.next < player.count) {
        const Step& step = player.steps[player.next];
        if (step.kind == 'W') {
            if (!RunWait(step, blocking))
                return;
        } else if (!waiting) {
            return;
        } else if (step.kind == 'S') {
            FeederTakeShot(++player.shots);
            HoldAfterShot(step.value);
        } else {
            FeederTypeKey(static_cast<uint16_t>(step.value));
            ++player.next;
            return; // the program acts on this key before the next step
        }
        ++player.next;
    }
    if (waiting && !player.ended) {
        player.ended = true;
        FeederEndProgram();
    }
}
