// A fresh simulated PC in VESA mode 101h, with the demo's modules started.
#pragma once

#include "demo/big_font.h"
#include "demo/svga.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using Pixel = std::pair<int, int>; // x, y
using PixelSet = std::set<Pixel>;

class DemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SimPowerOn(MachineConfig{});
        SetSvgaMode();
        BigFontInit();
    }
    static uint8_t At(int x, int y) { return SimGraphicsByte(static_cast<uint32_t>(y * 640 + x)); }
    static Pixel Where(const VideoWrite& w) {
        return {static_cast<int>(w.offset % 640), static_cast<int>(w.offset / 640)};
    }
    // Every pixel of the picture that is not colour 0.
    static PixelSet Drawn() {
        PixelSet drawn;
        const std::vector<uint8_t>& memory = SimVideoMemory();
        for (int offset = 0; offset < 640 * 480; ++offset)
            if (memory[offset] != 0)
                drawn.insert({offset % 640, offset / 640});
        return drawn;
    }
    // Pixels of colour 0 beyond the picture's 300 KB.
    static bool BeyondPictureUntouched() {
        const std::vector<uint8_t>& memory = SimVideoMemory();
        for (size_t offset = 640 * 480; offset < memory.size(); ++offset)
            if (memory[offset] != 0)
                return false;
        return true;
    }
    // Fills the rectangle with a colour through the window, bank by bank.
    static void Fill(int x1, int y1, int x2, int y2, uint8_t colour) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                SvgaPutPixel(static_cast<int16_t>(x), static_cast<int16_t>(y), colour);
    }
};
