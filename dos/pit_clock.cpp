#include "dos/pit_clock.h"

#include "console/platform.h"
#include "dos/interrupts.h"

uint16_t PitCounter() {
    uint32_t flags = InterruptsOff();
    PortOut(0x43, 0x00); // latch channel 0
    uint8_t low = PortIn(0x40);
    uint8_t high = PortIn(0x40);
    InterruptsRestore(flags);
    return static_cast<uint16_t>(high << 8 | low);
}

uint8_t PitMode() {
    // Between the command and the read, an interrupt that reads channel 0
    // would take the status byte and leave a count byte in its place.
    uint32_t flags = InterruptsOff();
    PortOut(0x43, 0xE2); // read-back: status of channel 0
    uint8_t mode = static_cast<uint8_t>((PortIn(0x40) >> 1) & 7);
    InterruptsRestore(flags);
    return mode >= 6 ? static_cast<uint8_t>(mode - 4) : mode; // 6 and 7 are 2 and 3
}

void PitSetMode(uint8_t mode) {
    uint32_t flags = InterruptsOff();
    PortOut(0x43, static_cast<uint8_t>(0x30 | (mode & 7) << 1)); // channel 0, low then high
    PortOut(0x40, 0);
    PortOut(0x40, 0);
    InterruptsRestore(flags);
}

uint8_t PitCountsPerClock() {
    return PitMode() == 3 ? 2 : 1;
}

void PitWaitMs(uint16_t milliseconds) {
    // Counts are summed between reads, so the counter may wrap (every 27 ms
    // in mode 3) as often as it likes as long as reads come more often.
    uint32_t counts = PitCountsPerClock();
    uint32_t target = (static_cast<uint32_t>(milliseconds) * 1193 +
                       static_cast<uint32_t>(milliseconds) * 182 / 1000) *
                      counts;
    uint32_t elapsed = 0;
    uint16_t previous = PitCounter();
    while (elapsed < target) {
        uint16_t now = PitCounter();
        elapsed += static_cast<uint16_t>(previous - now);
        previous = now;
    }
}
