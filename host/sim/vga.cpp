// The VGA's registers as the programs reach them through ports.
//
//   3C0h attribute controller: index and data share the port, an address
//        flip-flop (reset by reading 3DAh) tells which; index bit 5 keeps
//        the display on. Registers 00h-0Fh map text colours to DAC
//        entries, 11h is the border (overscan) colour.
//   3C4h/3C5h sequencer index/data; register 01h bit 5 blanks the screen.
//   3C7h DAC read index, 3C8h DAC write index, 3C9h data: red, green, blue
//        per entry, six bits each, moving to the next entry on its own.
//   3DAh input status: bit 3 during vertical retrace, 70 times a second.
#include "host/sim/vga.h"

#include "host/sim/bus.h"
#include "host/sim/clock.h"

#include <array>
#include <cstdint>

namespace {

struct Vga {
    std::array<uint8_t, 768> dac{};
    uint8_t readIndex = 0;
    uint8_t writeIndex = 0;
    uint8_t component = 0; // shared by reads and writes, as on the VGA
    bool reading = false;
    std::array<uint8_t, 0x15> attribute{};
    bool attributeData = false; // flip-flop: next 3C0h write is data
    uint8_t attributeIndex = 0;
    std::array<uint8_t, 5> sequencer{};
    uint8_t sequencerIndex = 0;
    uint64_t lastRetraceSeen = UINT64_MAX; // frame number
    uint64_t frameStart = 0;               // of the display frame last looked at
    uint64_t lastStatusRead = UINT64_MAX;  // when 3DAh was read last
};

Vga vga;

const uint64_t FramePeriod = 14286; // microseconds, 70 Hz
const uint64_t RetracePulse = 64;

uint8_t DacRead() {
    uint8_t value = vga.dac[vga.readIndex * 3 + vga.component];
    if (++vga.component == 3) {
        vga.component = 0;
        ++vga.readIndex;
    }
    return value;
}

void DacWrite(uint8_t value) {
    vga.dac[vga.writeIndex * 3 + vga.component] = value & 0x3F;
    if (++vga.component == 3) {
        vga.component = 0;
        ++vga.writeIndex;
    }
}

void AttributeWrite(uint8_t value) {
    if (!vga.attributeData) {
        vga.attributeIndex = value;
    } else {
        uint8_t index = vga.attributeIndex & 0x1F;
        if (index < vga.attribute.size())
            vga.attribute[index] = value;
    }
    vga.attributeData = !vga.attributeData;
}

uint8_t InputStatus() {
    vga.attributeData = false;
    // A program waiting for the retrace reads this port a million times a
    // second: the frame's start is worked out again only when it is over.
    uint64_t now = SimNow();
    if (now - vga.frameStart >= FramePeriod)
        vga.frameStart = now - now % FramePeriod;
    uint64_t retraceStart = vga.frameStart + FramePeriod - RetracePulse;
    // Polling for the retrace (reads one access apart, nothing between)
    // would spin the host through every microsecond of the frame. In an
    // interactive run the clock goes straight to the retrace instead, which
    // the host then waits for in real time; the program sees the same. The
    // read that finds the retrace over still shows bit 3 clear: a program
    // waiting for the end of a retrace must see it end.
    bool polling = now == vga.lastStatusRead + 1 && vga.lastStatusRead >= vga.frameStart;
    vga.lastStatusRead = now;
    if (polling && now < retraceStart && SimFollowsRealTime()) {
        SimAdvance(retraceStart - now);
        now = SimNow();
        vga.lastStatusRead = now;
    }
    uint64_t phase = now - vga.frameStart;
    uint8_t status = 0;
    if (phase >= FramePeriod - RetracePulse) {
        status |= 0x08 | 0x01;
        // A program paced by the retrace runs at the display's 70 Hz in
        // real time too: the first look at each retrace lets the host catch
        // up (which may move the clock on).
        uint64_t frame = vga.frameStart / FramePeriod;
        if (frame != vga.lastRetraceSeen) {
            vga.lastRetraceSeen = frame;
            SimPaceRealTime();
        }
    }
    return status;
}

uint8_t VgaRead(uint16_t port) {
    switch (port) {
    case 0x3C0:
        return vga.attributeIndex;
    case 0x3C1: {
        uint8_t index = vga.attributeIndex & 0x1F;
        return index < vga.attribute.size() ? vga.attribute[index] : 0x00;
    }
    case 0x3C5:
        return vga.sequencerIndex < vga.sequencer.size() ? vga.sequencer[vga.sequencerIndex] : 0xFF;
    case 0x3C4:
        return vga.sequencerIndex;
    case 0x3C7:
        return vga.reading ? 0x03 : 0x00;
    case 0x3C8:
        return vga.writeIndex;
    case 0x3C9:
        return DacRead();
    case 0x3DA:
        return InputStatus();
    default:
        return 0xFF;
    }
}

void VgaWrite(uint16_t port, uint8_t value) {
    switch (port) {
    case 0x3C0:
        AttributeWrite(value);
        break;
    case 0x3C4:
        vga.sequencerIndex = value;
        break;
    case 0x3C5:
        if (vga.sequencerIndex < vga.sequencer.size())
            vga.sequencer[vga.sequencerIndex] = value;
        break;
    case 0x3C7:
        vga.readIndex = value;
        vga.component = 0;
        vga.reading = true;
        break;
    case 0x3C8:
        vga.writeIndex = value;
        vga.component = 0;
        vga.reading = false;
        break;
    case 0x3C9:
        DacWrite(value);
        break;
    default:
        break;
    }
}

// The EGA's 64 colours: bits 2,1,0 are red, green, blue at 2/3 strength,
// bits 5,4,3 the same at 1/3.
void EgaColour(uint8_t index, uint8_t* rgb) {
    rgb[0] = static_cast<uint8_t>(((index >> 2) & 1) * 42 + ((index >> 5) & 1) * 21);
    rgb[1] = static_cast<uint8_t>(((index >> 1) & 1) * 42 + ((index >> 4) & 1) * 21);
    rgb[2] = static_cast<uint8_t>((index & 1) * 42 + ((index >> 3) & 1) * 21);
}

// The VGA BIOS's 256-colour palette: the 16 CGA colours, 16 greys, then
// nine rings of 24 hues (blue, magenta, red, yellow, green, cyan and back)
// at three intensities times three saturations, then 8 blacks.
const uint8_t CgaColours[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                   {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                   {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                   {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
const uint8_t Greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
// Each ring's five component levels, lowest first: high, medium and low
// intensity, each at high, medium and low saturation.
const uint8_t RingLevels[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                  {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                  {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
// The ring as level numbers (0 lowest, 4 highest) of red, green, blue.
const uint8_t Ring[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
                             {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
                             {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
                             {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};

void DefaultColour(uint8_t index, uint8_t* rgb) {
    for (int c = 0; c < 3; ++c) {
        if (index < 16)
            rgb[c] = CgaColours[index][c];
        else if (index < 32)
            rgb[c] = Greys[index - 16];
        else if (index < 248)
            rgb[c] = RingLevels[(index - 32) / 24][Ring[(index - 32) % 24][c]];
        else
            rgb[c] = 0;
    }
}

const uint8_t TextAttributeDefaults[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                           0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

} // namespace

void SimVgaReset() {
    vga = Vga{};
    vga.sequencer[1] = 0x00;
    SimLoadTextPalette();
    SimBusAttach(0x3C0, 0x3C9, VgaRead, VgaWrite);
    SimBusAttach(0x3DA, 0x3DA, VgaRead, VgaWrite);
}

void SimLoadTextPalette() {
    for (uint8_t i = 0; i < 64; ++i)
        EgaColour(i, &vga.dac[i * 3]);
    for (uint8_t i = 0; i < 16; ++i)
        vga.attribute[i] = TextAttributeDefaults[i];
    vga.attribute[0x10] = 0x0C;
    vga.attribute[0x11] = 0x00;
    vga.attribute[0x12] = 0x0F;
    vga.attribute[0x13] = 0x08;
}

void SimLoadDefault256Palette() {
    for (uint16_t i = 0; i < 256; ++i)
        DefaultColour(static_cast<uint8_t>(i), &vga.dac[i * 3]);
    for (uint8_t i = 0; i < 16; ++i)
        vga.attribute[i] = i;
    vga.attribute[0x10] = 0x41;
    vga.attribute[0x11] = 0x00;
}

void SimDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
    red = vga.dac[index * 3];
    green = vga.dac[index * 3 + 1];
    blue = vga.dac[index * 3 + 2];
}

void SimSetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
    vga.dac[index * 3] = red & 0x3F;
    vga.dac[index * 3 + 1] = green & 0x3F;
    vga.dac[index * 3 + 2] = blue & 0x3F;
}

uint8_t SimAttributeRegister(uint8_t index) {
    return index < vga.attribute.size() ? vga.attribute[index] : 0;
}

uint8_t SimBorderColor() {
    return vga.attribute[0x11];
}

uint8_t SimSequencerRegister(uint8_t index) {
    return index < vga.sequencer.size() ? vga.sequencer[index] : 0;
}

bool SimScreenOff() {
    return (vga.sequencer[1] & 0x20) != 0;
}
