// The simulated VGA's DAC and retrace, at the ports the palette layer uses.
#include "host/sim/bus.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Reading and writing have separate index ports but share one data port. Read back, 3C7h gives the
// DAC's state and not an index.
const uint16_t ReadIndex = 0x3C7, WriteIndex = 0x3C8, Data = 0x3C9, InputStatus = 0x3DA;

std::array<int, 3> Dac(uint8_t index) {
    uint8_t r, g, b;
    SimDacEntry(index, r, g, b);
    return {r, g, b};
}

class SimVgaDacTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
};

// One index write, the bytes then sent to the data port, and the entries expected from them, three
// bytes to an entry.
struct WriteCase {
    uint8_t start;
    std::vector<uint8_t> bytes;
    std::vector<std::pair<int, std::array<int, 3>>> entries; // afterwards
};

TEST_F(SimVgaDacTest, WritesMoveOnToTheNextEntryAfterBlue) {
    const WriteCase cases[] = {
        {5, {1, 2, 3, 4, 5, 6}, {{5, {1, 2, 3}}, {6, {4, 5, 6}}}},
        // Past entry 255 the index wraps to 0.
        {255, {7, 8, 9, 10, 11, 12}, {{255, {7, 8, 9}}, {0, {10, 11, 12}}}},
        // Only the low six bits are kept.
        {9, {0xFF, 0x40, 0xC1}, {{9, {63, 0, 1}}}},
    };
    for (const WriteCase& c : cases) {
        // The framework calls SetUp once for the whole test, so each case calls it again to get a
        // newly powered DAC.
        SetUp();
        SimPortOut(WriteIndex, c.start);
        for (uint8_t byte : c.bytes)
            SimPortOut(Data, byte);
        for (const auto& [index, rgb] : c.entries)
            EXPECT_EQ(Dac(static_cast<uint8_t>(index)), rgb) << "from " << int(c.start);
    }
}

TEST_F(SimVgaDacTest, ReadsMoveOnToTheNextEntryAfterBlue) {
    SimSetDacEntry(254, 1, 2, 3);
    SimSetDacEntry(255, 4, 5, 6);
    SimSetDacEntry(0, 7, 8, 9);
    // One index write serves all nine reads: the index moves from 254 to 255 and then wraps to 0.
    SimPortOut(ReadIndex, 254);
    std::vector<int> read;
    for (int i = 0; i < 9; ++i)
        read.push_back(SimPortIn(Data));
    EXPECT_EQ(read, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(SimVgaDacTest, ANewIndexStartsAgainAtRed) {
    SimSetDacEntry(3, 10, 20, 30);
    SimPortOut(ReadIndex, 3);
    SimPortIn(Data); // red of entry 3, then a new start
    SimPortOut(ReadIndex, 3);
    EXPECT_EQ(SimPortIn(Data), 10);
    SimPortOut(WriteIndex, 4);
    SimPortOut(Data, 33); // red only
    // Entry 4 has had only its red. If the new index did not restart the component count, the 1
    // meant for entry 5's red would be taken as a green.
    SimPortOut(WriteIndex, 5);
    SimPortOut(Data, 1);
    SimPortOut(Data, 2);
    SimPortOut(Data, 3);
    EXPECT_EQ(Dac(5), (std::array<int, 3>{1, 2, 3}));
    // The red counts as stored although no green or blue followed it.
    EXPECT_EQ(Dac(4)[0], 33);
}

TEST_F(SimVgaDacTest, StatePortsTellTheDirectionAndTheWriteIndex) {
    SimPortOut(ReadIndex, 8);
    // The state port reads 3 after a read index was set and 0 after a write index.
    EXPECT_EQ(SimPortIn(ReadIndex), 0x03);
    SimPortOut(WriteIndex, 8);
    EXPECT_EQ(SimPortIn(ReadIndex), 0x00);
    for (int i = 0; i < 6; ++i)
        SimPortOut(Data, 0);
    // Six bytes fill two entries, so the write index has moved from 8 to 10.
    EXPECT_EQ(SimPortIn(WriteIndex), 10);
}

TEST_F(SimVgaDacTest, VerticalRetraceComesSeventyTimesASecond) {
    int retraces = 0;
    uint64_t inRetrace = 0, polls = 0;
    // The starting level is taken first, so that a retrace already under way is not counted as a
    // new one.
    bool before = (SimPortIn(InputStatus) & 0x08) != 0;
    uint64_t end = SimNow() + 1000000;
    // The loop body does nothing but poll the port, so it ends only if SimNow moves on meanwhile.
    while (SimNow() < end) {
        bool now = (SimPortIn(InputStatus) & 0x08) != 0;
        // Adds one only when the bit goes from clear to set, however many polls fall within the
        // same pulse.
        retraces += now && !before;
        inRetrace += now;
        ++polls;
        before = now;
    }
    EXPECT_EQ(retraces, 70);
    // Each retrace is a short pulse: well under a tenth of the frame.
    EXPECT_GT(inRetrace, 0u);
    EXPECT_LT(inRetrace * 10, polls);
}

} // namespace
