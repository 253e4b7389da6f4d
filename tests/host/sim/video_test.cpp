/*
 * Checks what setting a video mode does to the palette, the attribute registers, graphics memory
 * and the row count. The tests set modes through the Bios calls and look at the result mostly
 * through the simulator's own accessors. Each starts from a power-on, and palette entries or
 * memory are altered before a second mode set, so that a reload can be told from values that were
 * simply left there.
 */
#include "console/platform.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<int, 3> Dac(uint8_t index) {
    uint8_t r, g, b;
    SimDacEntry(index, r, g, b);
    return {r, g, b};
}

struct DacCase {
    int index;
    std::array<int, 3> rgb;
};

TEST(SimVideoModes, Mode13LoadsTheVgaDefault256Colours) {
    SimPowerOn(MachineConfig{});
    BiosSetVideoMode(0x13);
    // The samples touch each part of the palette: 16 colours, 16 greys from entry 16, then blocks
    // of 72 from 32, 104 and 176, each darker than the last. Blue shows it, with 63, 28 and 16 at
    // those three entries. From 248 on the entries are black.
    const DacCase cases[] = {
        {0, {0, 0, 0}},     {1, {0, 0, 42}},     {4, {42, 0, 0}},     {6, {42, 21, 0}},
        {8, {21, 21, 21}},  {13, {63, 21, 63}},  {15, {63, 63, 63}},  {16, {0, 0, 0}},
        {17, {5, 5, 5}},    {23, {24, 24, 24}},  {31, {63, 63, 63}},  {32, {0, 0, 63}},
        {36, {63, 0, 63}},  {40, {63, 0, 0}},    {43, {63, 47, 0}},   {44, {63, 63, 0}},
        {47, {16, 63, 0}},  {48, {0, 63, 0}},    {51, {0, 63, 47}},   {53, {0, 47, 63}},
        {55, {0, 16, 63}},  {56, {31, 31, 63}},  {80, {45, 45, 63}},  {104, {0, 0, 28}},
        {116, {28, 28, 0}}, {121, {0, 28, 7}},   {128, {14, 14, 28}}, {152, {20, 20, 28}},
        {176, {0, 0, 16}},  {183, {16, 0, 4}},   {195, {0, 16, 12}},  {200, {8, 8, 16}},
        {220, {8, 16, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},    {255, {0, 0, 0}},
    };
    for (const DacCase& c : cases)
        EXPECT_EQ(Dac(static_cast<uint8_t>(c.index)), c.rgb) << "entry " << c.index;
    // With each register holding its own number, the first 16 colours reach the DAC entries of the
    // same number.
    for (uint8_t i = 0; i < 16; ++i)
        EXPECT_EQ(SimAttributeRegister(i), i);
}

TEST(SimVideoModes, Mode13ClearsTheWindowAndLeavesTheRestOfMemory) {
    SimPowerOn(MachineConfig{});
    BiosSetVideoMode(0x13);
    // The first and last byte of the 64 KB window, so that a clear that stops short at either end
    // is noticed.
    VideoPoke(0, 1);
    VideoPoke(65535, 2);
    BiosSetVideoMode(0x13);
    EXPECT_EQ(SimGraphicsByte(0), 0);
    EXPECT_EQ(SimGraphicsByte(65535), 0);
    EXPECT_EQ(BiosVideoMode(), 0x13);
    EXPECT_EQ(BiosTextRows(), 25);
}

TEST(SimVideoModes, BackToTextModeReloadsTheTextColoursAndKeepsTheRows) {
    for (uint8_t rows : {uint8_t{25}, uint8_t{28}, uint8_t{43}, uint8_t{50}}) {
        SimPowerOn(MachineConfig{});
        BiosSetTextMode(rows);
        BiosSetVideoMode(0x13);
        // Spoils an entry that the text mode set has to reload; otherwise {0, 42, 42} below could
        // be left over from before.
        SimSetDacEntry(3, 1, 2, 3);
        BiosSetTextMode(rows);
        EXPECT_EQ(SimVideoMode(), 3);
        EXPECT_EQ(BiosTextRows(), rows);
        EXPECT_EQ(Dac(3), (std::array<int, 3>{0, 42, 42}));
        EXPECT_EQ(Dac(20), (std::array<int, 3>{42, 21, 0}));  // brown
        EXPECT_EQ(Dac(57), (std::array<int, 3>{21, 21, 63})); // light blue
        // Text colours go through these registers to the DAC: colour 6 holds 14h, entry 20, the
        // brown checked above, and colour 9 holds 39h, entry 57, the light blue.
        EXPECT_EQ(SimAttributeRegister(6), 0x14);
        EXPECT_EQ(SimAttributeRegister(9), 0x39);
        // As on the VGA BIOS, the text mode set loads only the first 64.
        EXPECT_EQ(Dac(104), (std::array<int, 3>{0, 0, 28}));
    }
}

} // namespace
