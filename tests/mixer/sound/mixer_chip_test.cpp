// Mixer chip access and the DSP, against the simulated card.
#include "console/console.h"
#include "console/platform.h"
#include "host/sim/bus.h"
#include "host/sim/clock.h"
#include "host/sim/heap.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/video.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/mixer_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test starts on a newly powered simulated machine, and a test that needs other hardware
// calls PowerOn again with its own config.
class SoundCardTest : public ::testing::Test {
  protected:
    // The machine has to be powered first, because the console, mixer and DSP set-up then run
    // against the hardware the config describes.
    void PowerOn(MachineConfig config = MachineConfig{}) {
        SimPowerOn(config);
        ConsoleInit();
        MixerInit();
        DspInit();
    }
    void SetUp() override { PowerOn(); }
};

// Left goes in the high four bits and right in the low four: 12 * 16 + 3 = 0xC3.
TEST_F(SoundCardTest, VolumeBytesPackLeftHighRightLow) {
    SetDeviceLevels(3, VolumeLevels{12, 3});
    WriteMixerVolume(3);
    EXPECT_EQ(SimMixerRegister(0x28), 0xC3);
    // Clearing the stored levels first means that 12 and 3 can only have come back from the chip.
    SetDeviceLevels(3, VolumeLevels{0, 0});
    ReadMixerVolumes(3);
    EXPECT_EQ(DeviceLevels(3).left, 12);
    EXPECT_EQ(DeviceLevels(3).right, 3);
    // A level of 16 does not fit in four bits and is not clamped. 16 * 16 + 16 = 0x110, the
    // register keeps the low byte 0x10, and reading that back gives left 1 and right 0. Callers
    // have to stay within 0 to 15.
    SetDeviceLevels(1, VolumeLevels{16, 16});
    WriteMixerVolume(1);
    EXPECT_EQ(SimMixerRegister(0x22), 0x10);
    // Device 0 is not a row of its own here: the call refreshes device 1 as well.
    ReadMixerVolumes(0);
    EXPECT_EQ(DeviceLevels(1).left, 1);
    EXPECT_EQ(DeviceLevels(1).right, 0);
}

TEST_F(SoundCardTest, DataPortIsReadOncePerChannel) {
    SimBusLogging(true);
    ReadMixerVolumes(2);
    const std::vector<PortAccess>& log = SimBusLog();
    // One write selects register 0x2E, then the data port is read twice, once for each channel.
    // The selection holds between the two reads, so it is not repeated.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[0].write);
    EXPECT_EQ(log[0].port, 0x224);
    EXPECT_EQ(log[0].value, 0x2E);
    EXPECT_EQ(log[1].port, 0x225);
    EXPECT_EQ(log[2].port, 0x225);
    EXPECT_FALSE(log[2].write);
}

// The ADC changes touch bits 1 and 2 only: CD makes them 01 (0xFF becomes 0xFB), line-in 11 and
// the first microphone 00. Increment and Decrement work on the whole byte and wrap at both ends.
// The toggles flip one bit each, 0x02 for stereo and 0x20 for the filter.
TEST_F(SoundCardTest, RegisterChanges) {
    struct Case {
        uint8_t reg, before;
        RegisterChange change;
        uint8_t after;
    } cases[] = {
        {0x0C, 0xFF, RegisterChange::AdcCd, 0xFB},
        {0x0C, 0x00, RegisterChange::AdcLineIn, 0x06},
        {0x0C, 0x06, RegisterChange::AdcFirstMic, 0x00},
        {0x0C, 0xFF, RegisterChange::Increment, 0x00},
        {0x3C, 0x00, RegisterChange::Decrement, 0xFF},
        {0x3D, 0x1F, RegisterChange::Increment, 0x20},
        {0x0E, 0x00, RegisterChange::ToggleStereo, 0x02},
        {0x0E, 0x22, RegisterChange::ToggleFilter, 0x02},
    };
    for (const Case& c : cases) {
        SimSetMixerRegister(c.reg, c.before);
        SimBusLogging(true);
        // Logging stays on from one case to the next, so the log is emptied to leave just the
        // accesses of this change.
        SimBusClearLog();
        ModifyMixerRegister(c.reg, c.change);
        EXPECT_EQ(SimMixerRegister(c.reg), c.after);
        // Selected once, read once, written once.
        ASSERT_EQ(SimBusLog().size(), 3u);
        EXPECT_EQ(SimBusLog()[0].value, c.reg);
    }
    // 0x13 goes to 0x11 and back, which shows that the toggle keeps the neighbouring bits.
    SimSetMixerRegister(0x0E, 0x13);
    ModifyMixerRegister(0x0E, RegisterChange::ToggleStereo);
    ModifyMixerRegister(0x0E, RegisterChange::ToggleStereo);
    EXPECT_EQ(SimMixerRegister(0x0E), 0x13);
}

// The card's address and the program's base port are set separately and must agree. The DSP ports
// follow from the base: reset at +6, read data at +0xA, write at +0xC and read status at +0xE.
TEST_F(SoundCardTest, BasePortMovesEveryAccess) {
    MachineConfig config;
    config.cardPort = 0x290;
    PowerOn(config);
    SetBasePort(0x290);
    SetDeviceLevels(1, VolumeLevels{4, 5});
    WriteMixerVolume(1);
    EXPECT_EQ(SimMixerRegister(0x22), 0x45);
    DetectCard();
    EXPECT_TRUE(CardDetected());
    EXPECT_EQ(DspPortsInUse().reset, 0x296);
    EXPECT_EQ(DspPortsInUse().readData, 0x29A);
    EXPECT_EQ(DspPortsInUse().write, 0x29C);
    EXPECT_EQ(DspPortsInUse().readStatus, 0x29E);
}

// The chip's side of detection only asks: the warning is the environment's.
TEST_F(SoundCardTest, ProbeWithoutACardDrawsNothing) {
    MachineConfig config;
    config.cardPresent = false;
    PowerOn(config);
    // Row 16 is where DetectCard shows its warning when there is no card, so an unchanged row
    // means ProbeCard drew none.
    std::string before = SimRowText(16, 1, 80);
    EXPECT_FALSE(ProbeCard());
    EXPECT_FALSE(CardDetected());
    EXPECT_EQ(SimRowText(16, 1, 80), before);
    EXPECT_EQ(SimHeapBlocks(), 0u);
    EXPECT_EQ(SimKeysWaiting(), 0u);
}

TEST_F(SoundCardTest, ResetMixerWritesZeroToRegisterZero) {
    SimBusLogging(true);
    ResetMixer();
    ASSERT_EQ(SimBusLog().size(), 2u);
    EXPECT_EQ(SimBusLog()[0].port, 0x224);
    EXPECT_EQ(SimBusLog()[0].value, 0x00);
    EXPECT_EQ(SimBusLog()[1].port, 0x225);
    EXPECT_EQ(SimBusLog()[1].value, 0x00);
}

// Creative documents a write to register 00h as restoring every register to
// its default; on the SB16 those are 12/12 for master, voice and FM.
TEST_F(SoundCardTest, MixerResetRestoresTheDocumentedDefaults) {
    // Every starting value differs from its expected default, so a register that the reset skipped
    // would fail its check.
    const struct {
        uint8_t index, before, after;
    } cases[] = {
        {0x22, 0x37, 0xCC}, {0x04, 0x00, 0xCC}, {0x26, 0xFF, 0xCC}, {0x28, 0x77, 0x00},
        {0x2E, 0x5A, 0x00}, {0x0A, 0x07, 0x00}, {0x0C, 0x2A, 0x00}, {0x0E, 0x22, 0x00},
        {0x3C, 0x00, 0x1F}, {0x3D, 0x00, 0x15}, {0x3E, 0xFF, 0x0B}, {0x30, 0x00, 0xC0},
    };
    // All registers are seeded before the single reset, which therefore has to restore them
    // together.
    for (const auto& c : cases)
        SimSetMixerRegister(c.index, c.before);
    // Raw port writes are used instead of ResetMixer, so this checks the simulated chip itself.
    PortOut(0x224, 0x00);
    PortOut(0x225, 0x5A); // any value resets
    for (const auto& c : cases)
        EXPECT_EQ(SimMixerRegister(c.index), c.after) << std::hex << int(c.index);
    // Register 0 does not hold the 0x5A written to it; it reads back as zero.
    PortOut(0x224, 0x00);
    EXPECT_EQ(PortIn(0x225), 0x00);
}

// Power-on levels are 15/15 (0xFF), not the 12/12 (0xCC) of a mixer reset. The check runs after
// MixerInit and DspInit, so it also shows that neither of them resets the chip.
TEST_F(SoundCardTest, PowerOnLeavesMasterWaveAndFmFull) {
    EXPECT_EQ(SimMixerRegister(0x22), 0xFF);
    EXPECT_EQ(SimMixerRegister(0x04), 0xFF);
    EXPECT_EQ(SimMixerRegister(0x26), 0xFF);
    EXPECT_EQ(SimMixerRegister(0x28), 0x00);
    EXPECT_EQ(SimMixerRegister(0x3C), 0x00);
}

TEST_F(SoundCardTest, MissingCardWarnsAndLeavesTheKey) {
    MachineConfig config;
    config.cardPresent = false;
    PowerOn(config);
    std::string warning;
    // The hook runs while DetectCard waits for a key. That is the moment to copy the warning,
    // since the window is closed by the time the call returns; the typed key then lets the wait
    // end.
    SimSetKeyWaitHook([&](bool, unsigned) {
        warning = SimRowText(16, 7, 74);
        SimTypeKey(0x011B);
    });
    DetectCard();
    EXPECT_FALSE(CardDetected());
    EXPECT_EQ(warning.substr(0, 13), "\xBA   SB Pro/16");
    // The port is shown in decimal: 0x220 is 544.
    EXPECT_NE(warning.find("not found at port 544..."), std::string::npos);
    EXPECT_EQ(SimKeysWaiting(), 1u);    // the key stays for the loop
    EXPECT_EQ(SimCellChar(7, 15), ' '); // the window is gone
    EXPECT_EQ(SimHeapBlocks(), 0u);
}

// Detection needs both a waiting byte and the value 0xAA. A 0x55 is read and rejected, while a
// silent DSP fails without its data port being touched.
TEST_F(SoundCardTest, DspResetAnswers) {
    struct Case {
        bool silent;
        uint8_t answer;
        bool detected;
    } cases[] = {{false, 0xAA, true}, {false, 0x55, false}, {true, 0xAA, false}};
    for (const Case& c : cases) {
        PowerOn();
        SimDspFaults(c.silent, c.answer, false);
        SimBusLogging(true);
        EXPECT_EQ(DspReset(0x220), c.detected);
        bool readData = false;
        for (const PortAccess& a : SimBusLog())
            readData = readData || (!a.write && a.port == 0x22A);
        EXPECT_EQ(readData, !c.silent) << "data port read only when a byte waits";
    }
}

// The reset pulse, one look at the read-status port, then the data port
// only when a byte waits; each port group has its own four addresses.
TEST_F(SoundCardTest, ResetPortSequence) {
    struct Access {
        bool write;
        uint16_t port;
        // Reads carry 0 here as a filler, and the comparison below skips it.
        uint8_t value; // of a write
    };
    struct Case {
        uint16_t cardPort;
        // Only labels a failing case; the port passed to DspReset is cardPort.
        uint16_t group;
        bool silent;
        std::vector<Access> accesses;
    } cases[] = {
        {0x220,
         2,
         false,
         {{true, 0x226, 0x01}, {true, 0x226, 0x00}, {false, 0x22E, 0}, {false, 0x22A, 0}}},
        {0x290,
         9,
         false,
         {{true, 0x296, 0x01}, {true, 0x296, 0x00}, {false, 0x29E, 0}, {false, 0x29A, 0}}},
        {0x220, 2, true, {{true, 0x226, 0x01}, {true, 0x226, 0x00}, {false, 0x22E, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        MachineConfig config;
        config.cardPort = c.cardPort;
        PowerOn(config);
        SimDspFaults(c.silent, 0xAA, false);
        SimBusLogging(true);
        EXPECT_EQ(DspReset(c.cardPort), !c.silent);
        const std::vector<PortAccess>& log = SimBusLog();
        // Stops the test on a length mismatch, so the loop cannot index past the expected
        // accesses.
        ASSERT_EQ(log.size(), c.accesses.size());
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ(log[i].write, c.accesses[i].write) << i;
            EXPECT_EQ(log[i].port, c.accesses[i].port) << i;
            if (c.accesses[i].write) {
                EXPECT_EQ(log[i].value, c.accesses[i].value) << i;
            }
        }
    }
}

TEST_F(SoundCardTest, ResetTakesTwoTenMillisecondWaits) {
    uint64_t before = SimNow();
    DspReset(0x220);
    // Two waits of 10 ms make 20000 clock units, one per microsecond. The upper limit leaves less
    // than 1 ms for the port accesses.
    EXPECT_GE(SimNow() - before, 20000u);
    EXPECT_LT(SimNow() - before, 21000u);
}

TEST_F(SoundCardTest, SamplesComeFromTheAdc) {
    SimSetAdcSource([]() -> uint8_t { return 200; });
    ASSERT_TRUE(DspReset(0x220));
    EXPECT_EQ(ReadAdcSample(), 200);
    // With the DSP switched off, the sample is a fixed 127 and no port is touched.
    SetUseDsp(false);
    SimBusLogging(true);
    EXPECT_EQ(ReadAdcSample(), 127);
    EXPECT_TRUE(SimBusLog().empty());
}

TEST_F(SoundCardTest, BusyWritePortGivesWayToEsc) {
    SimSetAdcSource([]() -> uint8_t { return 0x7F; }); // whatever the inputs carry
    ASSERT_TRUE(DspReset(0x220));
    SimDspFaults(false, 0xAA, true);
    // The key goes down before the write because nothing else could press it while DspWrite waits
    // on the busy port. The fault is likewise set after the reset, which has to succeed first.
    SimPressKey(0x01);
    DspWrite(0x20);
    EXPECT_EQ(DspRead(), 0x7F);
}

// Nothing waits after the AAh was taken: the read polls the status port a
// bounded number of times (about 10 ms), then takes what the data port holds.
TEST_F(SoundCardTest, ReadOfASilentDspGivesUp) {
    ASSERT_TRUE(DspReset(0x220));
    // Logging starts after the reset so that its own accesses are not counted.
    SimBusLogging(true);
    uint64_t start = SimNow();
    uint8_t value = DspRead();
    uint64_t took = SimNow() - start;
    SimBusLogging(false);
    const std::vector<PortAccess>& log = SimBusLog();
    // 10000 status polls plus the one final read of the data port.
    ASSERT_EQ(log.size(), 10001u);
    // Leaves out the last entry, which is the data port read checked below.
    for (size_t i = 0; i + 1 < log.size(); ++i) {
        ASSERT_FALSE(log[i].write) << i;
        ASSERT_EQ(log[i].port, 0x22E) << i;
        // Bit 7 of the status port would announce a waiting byte; it stays clear in every poll.
        ASSERT_EQ(log[i].value & 0x80, 0) << i;
    }
    EXPECT_FALSE(log.back().write);
    EXPECT_EQ(log.back().port, 0x22A);
    EXPECT_EQ(value, 0xAA); // the data port repeats its last byte
    EXPECT_GE(took, 9000u);
    EXPECT_LE(took, 12000u);
}

} // namespace
