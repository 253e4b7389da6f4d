/*
 * Holds the dB meter's frame drawing to a plain reference that redraws every box, pointer, bar and
 * marker from scratch. Both draw into the one simulated window, so the comparison swaps a saved
 * copy of each side in and out around every frame and carries the results on to the next. The
 * second test reads the video log instead: an equal frame must cost no writes until
 * StartMeterFrames begins a new visit.
 */
#include "mixer/graphics/meter_frame.h"

#include "console/platform.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "mixer/graphics/meter_geometry.h"
#include "mixer/graphics/mode13.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies all 64 KB, so a stray write behind the 64,000 visible bytes is compared too.
std::vector<uint8_t> Window() {
    std::vector<uint8_t> window(65536);
    for (uint32_t i = 0; i < window.size(); ++i)
        window[i] = SimGraphicsByte(i);
    return window;
}

void PutMarker(int16_t centre, int16_t tenths, bool trail, uint8_t colour) {
    MarkerOffsets at = MarkerAt(tenths);
    int16_t x = static_cast<int16_t>(centre - at.across);
    PutPixel(x, static_cast<int16_t>(120 - at.upper), colour);
    PutPixel(x, static_cast<int16_t>(120 - (trail ? at.trail : at.lower)), colour);
}

void DrawPointer(int16_t centre, int16_t across, int16_t up, uint8_t colour) {
    DrawLine(centre, 134, static_cast<int16_t>(centre - PointerAcross(across)),
             static_cast<int16_t>(120 - PointerUp(up)), colour);
}

// The frame drawn step by step, every marker position worked out anew.
void DrawFrameInFull(const MeterFrame& f) {
    FillBox(50, 101, 130, 131, 0);
    DrawLine(31, 170, 288, 170, 15);
    DrawPointer(90, f.left, f.left, 51);
    // The bars grow from the middle over the white line on row 170, which has to be there first:
    // 128 on the left reaches column 31, -127 on the right column 287.
    DrawLine(static_cast<int16_t>(159 - f.left), 170, 160, 170, 13);
    PutMarker(90, static_cast<int16_t>(5 * f.needleLeft), false, 15);
    FillBox(190, 101, 270, 131, 0);
    DrawPointer(230, f.right, static_cast<int16_t>(-f.right), 53);
    DrawLine(159, 170, static_cast<int16_t>(160 - f.right), 170, 13);
    PutMarker(230, static_cast<int16_t>(5 * f.needleRight), false, 15);
    // The trail comes last and in black, so where it meets a needle dot the black stays. Needles
    // count half levels, hence the factor 5: needle 129 is 645 tenths, and its trail covers 627
    // down to 524 and 663 up to 766.
    for (int16_t t = 18; t <= 121; ++t) {
        PutMarker(90, static_cast<int16_t>(5 * f.needleLeft + t), true, 0);
        PutMarker(90, static_cast<int16_t>(5 * f.needleLeft - t), true, 0);
        PutMarker(230, static_cast<int16_t>(5 * f.needleRight + t), true, 0);
        PutMarker(230, static_cast<int16_t>(5 * f.needleRight - t), true, 0);
    }
}

void Show(const std::vector<uint8_t>& window) {
    for (uint32_t i = 0; i < window.size(); ++i)
        VideoPoke(static_cast<uint16_t>(i), window[i]);
}

// Frames in the markers' own range and beyond it (where no caller goes,
// but the positions are still worked out), a frame repeated among them,
// each drawn over the one before.
TEST(MeterFrame, FramesMatchTheFrameDrawnInFull) {
    const MeterFrame frames[] = {
        {0, 0, 128, 128},    {73, -67, 129, 127}, {128, -127, 254, 2},
        {128, -127, 254, 2}, {5, -9, 2, 254},     {64, -64, 300, -40},
        {64, -64, -30, 290}, {64, -64, -30, 290}, {1, -1, 3, 253},
    };
    SimPowerOn(MachineConfig{});
    SetMode13();
    StartMeterFrames();
    // Over a patterned window every write shows, black ones too.
    std::vector<uint8_t> actual(65536);
    for (uint32_t i = 0; i < actual.size(); ++i)
        actual[i] = static_cast<uint8_t>(1 + i * 7 % 251);
    std::vector<uint8_t> expected = actual;
    int frame = 0;
    for (const MeterFrame& f : frames) {
        // Each side gets its own last result back first, as the other has just drawn over the
        // window.
        Show(actual);
        DrawMeterFrame(f);
        actual = Window();
        Show(expected);
        DrawFrameInFull(f);
        expected = Window();
        // Stops at the first mismatch, since every later frame is drawn over this one.
        ASSERT_EQ(actual, expected) << "frame " << frame;
        ++frame;
    }
}

TEST(MeterFrame, AFrameLikeTheOneBeforeWritesNothing) {
    SimPowerOn(MachineConfig{});
    SetMode13();
    StartMeterFrames();
    DrawMeterFrame(MeterFrame{40, -30, 100, 90});
    SimVideoLogging(true);
    DrawMeterFrame(MeterFrame{40, -30, 100, 90});
    EXPECT_TRUE(SimVideoLog().empty());
    DrawMeterFrame(MeterFrame{40, -30, 100, 91});
    EXPECT_FALSE(SimVideoLog().empty());
    SimVideoLogging(false);
    // A new visit draws its first frame whatever the last one was.
    StartMeterFrames();
    SimVideoLogging(true);
    DrawMeterFrame(MeterFrame{40, -30, 100, 91});
    EXPECT_FALSE(SimVideoLog().empty());
    SimVideoLogging(false);
}

} // namespace
