// The big font and its four styles on the simulated frame buffer.
#include "host/sim/video.h"
#include "tests/demo/demo_fixture.h"

#include <map>
#include <string>

namespace {

using BigFontTest = DemoTest;
using ColouredPixels = std::map<Pixel, int>;

// Maps each pixel of the 640 by 480 frame that is not 0 to its colour, so comparing two pictures
// checks position and colour at once and also catches stray ink. Ink drawn in entry 0 cannot be
// told from background and is left out.
ColouredPixels Picture() {
    ColouredPixels picture;
    const std::vector<uint8_t>& memory = SimVideoMemory();
    // The frame is linear with 640 bytes to a row, so offset 645 becomes pixel (5, 1). The loop
    // stops at the end of the picture although video memory may go on beyond it.
    for (int offset = 0; offset < 640 * 480; ++offset)
        if (memory[offset] != 0)
            picture[{offset % 640, offset / 640}] = memory[offset];
    return picture;
}

// The ink of a caption drawn at (0, 0) in style "A", as rows of text.
std::vector<std::string> InkRows(const char* text, int width) {
    // Clears the frame between captions but does not call BigFontInit, so the glyph kept by
    // DrawBigText survives from one InkRows call to the next.
    SetSvgaMode();
    DrawBigText(0, 0, text, 1, 'A');
    std::vector<std::string> rows;
    // Glyph cells count from 1, which leaves row 0 and column 0 blank. A width of 11 covers two
    // characters: columns 1 to 5, the gap at 6, then 7 to 11.
    for (int y = 1; y <= 7; ++y) {
        std::string row;
        for (int x = 1; x <= width; ++x)
            row += SimGraphicsByte(static_cast<uint32_t>(y * 640 + x)) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Comparing the whole picture also proves that nothing else was drawn. The top of the "1" is
// column 3 of row 1, so it lands at (548 + 3, 64 + 1) = (551, 65).
TEST_F(BigFontTest, SingleSizeOneColour) {
    DrawBigText(548, 64, "1", 84, 'A');
    EXPECT_EQ(Picture(), (ColouredPixels{{{551, 65}, 84},
                                         {{551, 66}, 84},
                                         {{550, 67}, 84},
                                         {{551, 67}, 84},
                                         {{551, 68}, 84},
                                         {{551, 69}, 84},
                                         {{551, 70}, 84},
                                         {{551, 71}, 84}}));
}

// Style "N" colours row k with the given entry plus k, kept to eight bits: 250 + 5 is 255 and 250
// + 6 wraps to 0. Picture() would leave out that row, so the pixels are read with At.
TEST_F(BigFontTest, RowColoursWrapPastEntry255) {
    DrawBigText(0, 0, "H", 250, 'N'); // "H": ink in columns 1 and 5 of every row
    const int expected[7] = {251, 252, 253, 254, 255, 0, 1};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(At(1, k), expected[k - 1]) << "row " << k;
        EXPECT_EQ(At(5, k), expected[k - 1]) << "row " << k;
    }
}

// Both double-size styles put a cell at twice its column and row and colour it by row as "N" does,
// here 10 + 7 = 17. "V" fills a slanted blot, while "U" draws four pixels around an empty centre
// at (6, 15).
TEST_F(BigFontTest, DoubleSizeDots) {
    // "." has one cell of ink: column 3 of row 7, so (X, Y) = (6, 14).
    struct Case {
        char style;
        ColouredPixels expected;
    };
    const Case cases[] = {
        {'V',
         {{{5, 15}, 17},
          {{6, 14}, 17},
          {{6, 15}, 17},
          {{7, 14}, 17},
          {{5, 16}, 17},
          {{6, 16}, 17},
          {{7, 15}, 17}}},
        {'U', {{{5, 15}, 17}, {{6, 14}, 17}, {{6, 16}, 17}, {{7, 15}, 17}}},
        {'Q', {}}, // not a style: no ink
    };
    for (const Case& c : cases) {
        // Without a fresh frame the pixels of "V" would still be there when "U" and "Q" are
        // compared.
        SetSvgaMode();
        DrawBigText(0, 0, ".", 10, c.style);
        EXPECT_EQ(Picture(), c.expected) << c.style;
    }
}

// The write log shows what the finished picture cannot: eight writes make only seven pixels,
// because (6, 15) is written twice. Filtering on 17 drops the writes made for cells without ink.
TEST_F(BigFontTest, SlantedDotWritesItsEightPixelsInOrder) {
    SimVideoLogging(true);
    DrawBigText(0, 0, ".", 10, 'V');
    std::vector<uint32_t> ink;
    for (const VideoWrite& w : SimVideoLog())
        if (w.value == 17)
            ink.push_back(w.offset);
    EXPECT_EQ(ink, (std::vector<uint32_t>{15 * 640 + 5, 14 * 640 + 6, 15 * 640 + 6, 14 * 640 + 7,
                                          16 * 640 + 5, 15 * 640 + 6, 16 * 640 + 6, 15 * 640 + 7}));
}

TEST_F(BigFontTest, LaterCellsWinWhereDotsOverlap) {
    // "=" row 3 is "#####": in "U" each dot's right pixel (X + 1, Y + 1) is
    // the next dot's left pixel (X - 1, Y + 1).
    DrawBigText(0, 0, "=", 100, 'U');
    EXPECT_EQ(At(3, 7), 103);
    SetSvgaMode();
    // Row 3 would leave 103 in the shared pixel. Finding 104 shows that row 4 is drawn after it.
    DrawBigText(0, 0, "C", 100, 'U'); // "C": rows 3 and 4 both have ink in column 1
    // (X, Y + 2) of row 3 and (X, Y) of row 4 are the same pixel (2, 8).
    EXPECT_EQ(At(2, 8), 104);
}

// A space has no entry in the font, yet it must not repeat the previous glyph as other missing
// characters do. The expected picture is built from two separate "1" captions placed where the
// first and third characters belong.
TEST_F(BigFontTest, SpaceDrawsNothingAndAdvancesOneCharacter) {
    struct Case {
        char style;
        int thirdCharacterX; // where "1" alone draws the third character's ink
    };
    // Characters are 6 pixels apart in single size and 12 in double size, so the third starts at 2
    // * 6 = 12 or 2 * 12 = 24.
    const Case cases[] = {{'A', 12}, {'N', 12}, {'V', 24}, {'U', 24}};
    for (const Case& c : cases) {
        SetSvgaMode();
        DrawBigText(100, 50, "1", 50, c.style);
        DrawBigText(static_cast<int16_t>(100 + c.thirdCharacterX), 50, "1", 50, c.style);
        ColouredPixels apart = Picture();
        SetSvgaMode();
        DrawBigText(100, 50, "1 1", 50, c.style);
        EXPECT_EQ(Picture(), apart) << c.style;
        // Guards against the comparison passing merely because both pictures are blank.
        EXPECT_FALSE(apart.empty());
    }
}

// "-" is not in the font, so DrawBigText draws the glyph it found last, first within one caption
// and then across two calls.
TEST_F(BigFontTest, MissingGlyphRepeatsTheLastOneFound) {
    EXPECT_EQ(InkRows("E-", 11), InkRows("EE", 11));
    // The last glyph is kept from one call to the next.
    SetSvgaMode();
    DrawBigText(0, 0, "T", 1, 'A');
    SetSvgaMode();
    // Drawing 20 rows lower keeps this ink clear of where the first "T" stood: glyph row 1 is now
    // at y = 21 and row 7 at y = 27, where only the stem in column 3 has ink.
    DrawBigText(0, 20, "-", 1, 'A');
    EXPECT_EQ(At(1, 21), 1); // "T" row 1: "#####"
    EXPECT_EQ(At(5, 21), 1);
    EXPECT_EQ(At(3, 27), 1);
    EXPECT_EQ(At(1, 27), 0);
}

// Depends on the BigFontInit call in SetUp, which must leave no glyph over from an earlier test.
// Neither character is in the font, so there is nothing to repeat.
TEST_F(BigFontTest, NothingIsDrawnBeforeTheFirstGlyph) {
    DrawBigText(0, 0, "-~", 1, 'A');
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(BigFontTest, GlyphsOfLookAlikeCharacters) {
    EXPECT_EQ(InkRows("O0", 11), (std::vector<std::string>{
                                     ".###...###.",
                                     "#...#.#..##",
                                     "#...#.#.###",
                                     "#...#.#.#.#",
                                     "#...#.###.#",
                                     "#...#.##..#",
                                     ".###...###.",
                                 }));
    EXPECT_EQ(InkRows("Aa", 11), (std::vector<std::string>{
                                     ".###.......",
                                     ".#.#.......",
                                     "#...#..##..",
                                     "#...#.#..#.",
                                     "#####.#..#.",
                                     "#...#.#..#.",
                                     "#...#..##.#",
                                 }));
    EXPECT_EQ(InkRows("<#", 11), (std::vector<std::string>{
                                     "....#...#..",
                                     "...##..###.",
                                     "..##..#.#.#",
                                     "###.....#..",
                                     "..##....#..",
                                     "...##..###.",
                                     "....#.#####",
                                 }));
}

// The set drops repeated entries, so this catches missing and extra characters but not a character
// listed twice. The 71 are 10 digits, 52 letters and 9 signs.
TEST_F(BigFontTest, FontHasSeventyOneDistinctCharacters) {
    std::set<char> characters;
    for (const BigGlyph& glyph : BigFont)
        characters.insert(glyph.character);
    EXPECT_EQ(characters.size(), 71u);
    std::string expected =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!.:<=>?*#";
    EXPECT_EQ(characters, std::set<char>(expected.begin(), expected.end()));
}

TEST_F(BigFontTest, CellsWithoutInkKeepTheColoursUnderThem) {
    Fill(0, 0, 20, 10, 9);
    DrawBigText(0, 0, "1", 84, 'A');
    EXPECT_EQ(At(3, 1), 84);
    EXPECT_EQ(At(1, 1), 9);
    EXPECT_EQ(At(2, 3), 84);
    EXPECT_EQ(At(4, 3), 9);
    EXPECT_EQ(At(0, 0), 9);
    // Fill includes both corners, giving 21 by 11 pixels. The "1" lies inside them and only
    // recolours, so the count would fall if a cell without ink wrote 0.
    EXPECT_EQ(Picture().size(), 21u * 11u);
}

// Cells without ink are visited at single-size positions even in "V" and "U", which is why the
// same four offsets of row 0 are expected for every style. "Z" is not a style and draws no ink,
// but its empty cells are written back too.
TEST_F(BigFontTest, CellsWithoutInkAreReadAndWrittenBackInEveryStyle) {
    for (char style : {'A', 'N', 'V', 'U', 'Z'}) {
        SetSvgaMode();
        Fill(0, 0, 4, 4, 33);
        SimVideoLogging(true);
        // Fill writes 33 as well, so the log is emptied after it; otherwise its writes, or those
        // of the previous style, could be counted.
        SimVideoClearLog();
        DrawBigText(-1, -1, "1", 7, style); // cells start at (0, 0)
        // "1" row 1 is "..#..": (0, 0), (1, 0), (3, 0), (4, 0) are written back.
        int rewritten = 0;
        // Offsets 0 to 4 are the first five pixels of row 0. Offset 2 is skipped because the "1"
        // has ink in that cell.
        for (const VideoWrite& w : SimVideoLog())
            if (w.offset < 5 && w.offset != 2)
                rewritten += w.value == 33;
        EXPECT_EQ(rewritten, 4) << style;
        SimVideoLogging(false);
    }
}

} // namespace
