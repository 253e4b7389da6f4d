// The referees' device profiles: the launcher's --device-profile value is
// outside input, and the default machine must answer with no profile's changes.
#include "host/sim/bus.h"
#include "host/sim/device_profile.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"

#include <gtest/gtest.h>

namespace {

// The mixer sits behind an index port and a data port: 224h picks the register and 225h then reads
// it, so the index has to go out first.
uint8_t ReadMixer(uint8_t index) {
    SimPortOut(0x224, index);
    return SimPortIn(0x225);
}

void WriteMixer(uint8_t index, uint8_t value) {
    SimPortOut(0x224, index);
    SimPortOut(0x225, value);
}

// A refused text is reported but does not stop the test: EXPECT_TRUE lets the function go on and
// return the config as the parser left it.
MachineConfig WithProfile(const std::string& text) {
    MachineConfig config;
    std::string error;
    EXPECT_TRUE(SimParseDeviceProfile(text, config.profile, error)) << text << ": " << error;
    return config;
}

// Each text must fail on its own, so profile and error are new for every one. The name has to stay
// empty even when the text starts with a known machine, as "qemu,card=sb32" does: the parser must
// not leave a half-read profile behind.
TEST(DeviceProfile, BadProfileTextsAreRefusedWithAReason) {
    for (const char* text :
         {"", "dosbox", "qemu,", "qemu,card=sb32", "dosbox-x,track-time", "dosbox-x,track-time=1x",
          "dosbox-x,disk-time=999999999", "dosbox-0.74,colour=1", "dosbox-0.74;card=sb16"}) {
        SimDeviceProfile profile;
        std::string error;
        EXPECT_FALSE(SimParseDeviceProfile(text, profile, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_TRUE(profile.name.empty()) << text;
    }
}

// The values written are ones that a profile would change: under dosbox-0.74 the same 66h, 26h and
// 22h come back as 06h, 0Ah and 33h. The write to register 00h is the mixer's reset, after which
// 22h reads CCh and 0Eh has lost its 22h.
TEST(DeviceProfile, TheDefaultMachineKeepsEveryByteAndResetsToCreativesDefaults) {
    SimPowerOn(MachineConfig{});
    WriteMixer(0x0A, 0x66);
    WriteMixer(0x0C, 0x26);
    WriteMixer(0x0E, 0x22);
    EXPECT_EQ(ReadMixer(0x0A), 0x66);
    EXPECT_EQ(ReadMixer(0x0C), 0x26);
    EXPECT_EQ(ReadMixer(0x0E), 0x22);
    WriteMixer(0x00, 0x00);
    EXPECT_EQ(ReadMixer(0x22), 0xCC);
    EXPECT_EQ(ReadMixer(0x0E), 0x00);
}

TEST(DeviceProfile, EachRefereesMixerAnswersAsMeasured) {
    // A row gives the byte written and the byte expected back. 22h in 0Eh reads 33h on dosbox-0.74
    // because bits 0 and 4 read as set too. 0Ch answers 0Ah there whatever card-specific level was
    // meant, while with card=sbpro2 it holds the 26h.
    struct Case {
        const char* text;
        uint8_t index, written, read;
    } cases[] = {
        {"dosbox-0.74", 0x0A, 0x66, 0x06},
        {"dosbox-0.74", 0x0C, 0x26, 0x0A},
        {"dosbox-0.74", 0x0E, 0x22, 0x33},
        {"dosbox-0.74,card=sbpro2", 0x22, 0xFF, 0xEE},
        {"dosbox-0.74,card=sbpro2", 0x0C, 0x26, 0x26},
        {"dosbox-0.74,card=sbpro2", 0x3D, 0x15, 0x0A},
        {"dosbox-x", 0x0E, 0x22, 0x31},
        {"dosbox-x,card=sbpro2", 0x22, 0xEE, 0xFF},
        {"qemu", 0x0A, 0x66, 0x66},
    };
    for (const Case& c : cases) {
        // Powering on for every row keeps one row's mixer writes out of the next.
        SimPowerOn(WithProfile(c.text));
        WriteMixer(c.index, c.written);
        EXPECT_EQ(ReadMixer(c.index), c.read) << c.text << " register " << int(c.index);
    }
}

TEST(DeviceProfile, EachRefereesMixerResetLeavesItsOwnLevels) {
    struct Case {
        const char* text;
        uint8_t master, cd, line, switches;
    } cases[] = {
        {"dosbox-0.74", 0xFF, 0x77, 0x33, 0x01}, // keeps CD, line and 3Dh
        {"dosbox-x", 0xFF, 0xFF, 0x33, 0x01},    // CD too
        {"qemu", 0x88, 0xFF, 0xFF, 0x20},        // its own defaults, 3Dh bit 5 set
    };
    for (const Case& c : cases) {
        SimPowerOn(WithProfile(c.text));
        // Four different values go in before the reset, so a level that was kept can be told from
        // one that was set. No row expects 55h as its master level, so a reset that did nothing
        // would fail on all of them.
        WriteMixer(0x22, 0x55);
        WriteMixer(0x28, 0x77);
        WriteMixer(0x2E, 0x33);
        WriteMixer(0x3D, 0x01);
        WriteMixer(0x00, 0x00);
        EXPECT_EQ(ReadMixer(0x22), c.master) << c.text;
        EXPECT_EQ(ReadMixer(0x28), c.cd) << c.text;
        EXPECT_EQ(ReadMixer(0x2E), c.line) << c.text;
        EXPECT_EQ(ReadMixer(0x3D), c.switches) << c.text;
    }
}

// Stereo (bit 1) and filter (bit 5) of 0Eh through a reset, as each card
// reads them back before and after.
TEST(DeviceProfile, EachRefereesResetKeepsOrClearsTheOutputBitsAsMeasured) {
    struct Case {
        const char* text;
        uint8_t written, before, after;
    } cases[] = {
        {"dosbox-0.74", 0x22, 0x33, 0x33}, // keeps both
        {"dosbox-0.74,card=sbpro2", 0x22, 0x33, 0x33},
        {"dosbox-x", 0x20, 0x31, 0x11},             // clears the filter
        {"dosbox-x", 0x02, 0x11, 0x11},             // its SB16 holds no stereo bit
        {"dosbox-x,card=sbpro2", 0x22, 0x33, 0x13}, // the stereo bit stays
        {"dosbox-x,card=sbpro2", 0x20, 0x31, 0x11},
    };
    for (const Case& c : cases) {
        SimPowerOn(WithProfile(c.text));
        WriteMixer(0x0E, c.written);
        // Reading before the reset shows what the card stored at all. With 20h on dosbox-x it is
        // 31h before and 11h after, so the reset cleared bit 5 and left bits 0 and 4.
        EXPECT_EQ(ReadMixer(0x0E), c.before) << c.text << " " << int(c.written);
        WriteMixer(0x00, 0x00);
        EXPECT_EQ(ReadMixer(0x0E), c.after) << c.text << " " << int(c.written);
    }
}

TEST(DeviceProfile, QemusBiosGivesFiftyRowsForFortyThree) {
    MachineConfig config = WithProfile("qemu");
    config.textRows = 43;
    SimPowerOn(config);
    EXPECT_EQ(SimTextRows(), 50);
    // Assigning a new config drops the qemu profile and the row count with it, so 43 is set again
    // before the power-on that applies it.
    config = MachineConfig{};
    config.textRows = 43;
    SimPowerOn(config);
    EXPECT_EQ(SimTextRows(), 43);
}

TEST(DeviceProfile, DosboxHasNoVesaPowerManagement) {
    SimPowerOn(WithProfile("dosbox-0.74"));
    // 004Fh is the VESA BIOS's answer for success. Any other answer must leave the state alone: it
    // stays 0001h here, while the default machine takes on 0401h.
    EXPECT_EQ(SimVesaSetPowerState(0x0401), 0x4F00);
    EXPECT_EQ(SimVesaPowerState(), 0x0001);
    SimPowerOn(MachineConfig{});
    EXPECT_EQ(SimVesaSetPowerState(0x0401), 0x004F);
    EXPECT_EQ(SimVesaPowerState(), 0x0401);
}

TEST(DeviceProfile, OffsetsAddToTheProfilesOwn) {
    SimDeviceProfile profile;
    std::string error;
    // ASSERT_TRUE ends the test here, since the offsets below mean nothing if the text was
    // refused.
    ASSERT_TRUE(SimParseDeviceProfile("dosbox-x,track-time=4500,disk-time=-75", profile, error));
    EXPECT_EQ(profile.trackTimeOffset, 4500);
    // The profile brings -150 of its own and the text adds -75, which makes -225.
    EXPECT_EQ(profile.diskTimeOffset, -150 - 75);
}

} // namespace
