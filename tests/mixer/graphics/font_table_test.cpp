#include "mixer/graphics/font_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The glyph's rows as bytes, bit 7 the leftmost pixel; also checks that
// every set pixel holds the expected stored value.
std::string RowsOf(int code, uint8_t storedValue) {
    std::string rows;
    for (int r = 0; r < 8; ++r) {
        int bits = 0;
        for (int q = 0; q < 8; ++q) {
            uint8_t pixel = FontTable[64 * code + 8 * r + q];
            EXPECT_TRUE(pixel == 0 || pixel == storedValue)
                << "glyph " << code << " row " << r << " column " << q << " holds " << int(pixel);
            if (pixel != 0)
                bits |= 0x80 >> q;
        }
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", bits);
        rows += hex;
    }
    rows.pop_back();
    return rows;
}

struct TellingGlyph {
    int code;
    const char* rows;
};

const TellingGlyph TellingGlyphs[] = {
    {0x01, "7E 81 A5 81 BD 99 81 7E"}, {0x2B, "00 30 30 FC 30 30 00 00"},
    {0x2D, "00 00 00 FC 00 00 00 00"}, {0x30, "7C C6 C6 C6 C6 C6 7C 00"},
    {0x32, "78 CC 0C 38 60 CC FC 00"}, {0x36, "38 60 C0 F8 CC CC 78 00"},
    {0x41, "38 6C C6 C6 FE C6 C6 00"}, {0x42, "FC C6 C6 FC C6 C6 FC 00"},
    {0x64, "06 06 7E C6 C6 CE 76 00"}, {0xDB, "FF FF FF FF FF FF FF FF"},
    {0xFE, "00 00 3C 3C 3C 3C 00 00"}, {0x20, "00 00 00 00 00 00 00 00"},
    {0xFF, "00 00 00 00 00 00 00 00"},
};

TEST(FontTable, HoldsTheTellingRows) {
    for (const TellingGlyph& glyph : TellingGlyphs)
        EXPECT_EQ(RowsOf(glyph.code, 1), glyph.rows) << "glyph " << std::hex << glyph.code;
}

TEST(FontTable, GlyphZeroIsTheOpenFaceStoredWith0Fh) {
    EXPECT_EQ(RowsOf(0, 0x0F), "7E 81 A5 81 BD 99 81 7E");
}

TEST(FontTable, EveryOtherGlyphHoldsOnlyZeroAndOne) {
    for (int code = 1; code < 256; ++code)
        RowsOf(code, 1);
}

// A few code page 437 shapes beyond the telling rows, so that a font in
// another arrangement would show: the filled face, a box corner joining
// double lines, a shade block and the Greek alpha.
TEST(FontTable, FollowsTheCodePage437Arrangement) {
    EXPECT_EQ(RowsOf(0x02, 1), "7E FF DB FF C3 E7 FF 7E");
    EXPECT_EQ(RowsOf(0xC9, 1), "00 00 3F 30 37 36 36 36");
    EXPECT_EQ(RowsOf(0xB1, 1), "55 AA 55 AA 55 AA 55 AA");
    EXPECT_EQ(RowsOf(0xE0, 1), "00 00 76 DC CC DC 76 00");
}

} // namespace
