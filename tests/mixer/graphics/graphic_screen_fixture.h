// A machine for the graphic screens: a card at 220h found, an ADC that
// plays a list of samples (the last one repeated), and a keyboard hook that
// runs the test's actions each time a screen finds no key waiting (once a
// sweep in the oscilloscope, once a frame in the dB meter).
#pragma once

#include "console/console.h"
#include "console/key_codes.h"
#include "console/random.h"
#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"
#include "mixer/sound/dsp.h"
#include "mixer/sound/mixer_chip.h"
#include "mixer/ui/screen_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace keys = bios_key;

class GraphicScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SimPowerOn(MachineConfig{});
        ConsoleInit();
        ScreenLayoutInit();
        MixerInit();
        DspInit();
        ASSERT_TRUE(ProbeCard());
        SetRandomSeed(1);
        samples = {127};
        nextSample = 0;
        samplesRead = 0;
        Restart();
        SimSetAdcSource(NextSample);
        SimSetKeyWaitHook([this](bool, unsigned) { OnEmptyPoll(); });
    }

    void TearDown() override {
        SimSetKeyWaitHook(nullptr);
        SimSetAdcSource(nullptr);
    }

    // Forgets the actions and keys; polls count from 1 again.
    void Restart() {
        polls = 0;
        actions.clear();
        keysAt.clear();
    }

    // At the n-th empty poll (from 1): run the action, then type the keys,
    // which the screen then finds at once.
    void At(int poll, std::function<void()> action) { actions[poll] = std::move(action); }
    void TypeAt(int poll, std::vector<uint16_t> keys) { keysAt[poll] = std::move(keys); }

    // Back in colour text mode with the rows it had, no key left over, the
    // text colours loaded again and the layout's frame drawn again.
    static void ExpectBackInTextMode(uint8_t rows) {
        EXPECT_EQ(SimVideoMode(), 3);
        EXPECT_EQ(SimTextRows(), rows);
        EXPECT_EQ(ScreenRows(), rows);
        EXPECT_EQ(SimKeysWaiting(), 0u);
        EXPECT_EQ(Dac(7), (std::array<int, 3>{42, 42, 42}));
        EXPECT_EQ(SimCellChar(1, 1), 0xC9) << rows << " rows";
    }

    // The no-card message's wait: 2.56 seconds since start, no sample read,
    // the keys typed meanwhile gone.
    static void ExpectNoCardWaitSince(uint64_t start) {
        uint64_t elapsed = SimNow() - start;
        EXPECT_GE(elapsed, 2560000u);
        EXPECT_LT(elapsed, 2600000u);
        EXPECT_EQ(samplesRead, 0u);
        EXPECT_EQ(SimKeysWaiting(), 0u);
        EXPECT_EQ(SimVideoMode(), 3);
    }

    static uint8_t Pixel(int x, int y) {
        return SimGraphicsByte(static_cast<uint32_t>((320 * y + x) & 0xFFFF));
    }
    static std::array<int, 3> Dac(int index) {
        uint8_t r, g, b;
        SimDacEntry(static_cast<uint8_t>(index), r, g, b);
        return {r, g, b};
    }
    // FNV-1a over the whole 64 KB window and the 256 DAC entries: what a
    // frame leaves on screen, to compare frame by frame.
    static uint64_t ScreenHash() {
        uint64_t hash = 14695981039346656037ull;
        auto add = [&hash](uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
        for (uint32_t offset = 0; offset < 65536; ++offset)
            add(SimGraphicsByte(offset));
        for (int index = 0; index < 256; ++index)
            for (int component : Dac(index))
                add(static_cast<uint8_t>(component));
        return hash;
    }
    // How many pixels of the rectangle (inclusive) hold colour.
    static int Count(int left, int top, int right, int bottom, uint8_t colour) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                count += Pixel(x, y) == colour;
        return count;
    }

    static inline std::vector<uint8_t> samples;
    static inline size_t nextSample = 0;
    static inline size_t samplesRead = 0;
    int polls = 0;
    int pollLimit = 200; // a screen that never leaves is stopped here

  private:
    static uint8_t NextSample() {
        ++samplesRead;
        uint8_t value = samples[nextSample];
        if (nextSample + 1 < samples.size())
            ++nextSample;
        return value;
    }

    void OnEmptyPoll() {
        ++polls;
        if (auto action = actions.find(polls); action != actions.end())
            action->second();
        if (auto typed = keysAt.find(polls); typed != keysAt.end())
            for (uint16_t key : typed->second)
                SimTypeKey(key);
        if (polls >= pollLimit) {
            if (polls == pollLimit)
                ADD_FAILURE() << "the screen was still running after " << pollLimit << " polls";
            SimTypeKey(keys::Esc);
        }
    }

    std::map<int, std::function<void()>> actions;
    std::map<int, std::vector<uint16_t>> keysAt;
};
