#include "host/terminal/cell_writer.h"

#include "host/terminal/cp437.h"
#include "tests/host/terminal/terminal_model.h"

#include <gtest/gtest.h>

#include <random>

namespace {

const Rgb Black{0, 0, 0}, White{255, 255, 255}, Red{255, 0, 0};

struct MoveCase {
    int fromColumn, fromLine; // where the last cell was written
    int toColumn, toLine;
    const char* expected;
};

// From the cell after the one just written, the shortest way.
TEST(CellWriter, MovesTheShortestWay) {
    const MoveCase cases[] = {
        {4, 2, 5, 2, ""},          // already there
        {4, 2, 9, 2, "\x1b[4C"},   // forward on the line
        {4, 2, 6, 2, "\x1b[C"},    // one forward: the count left out
        {40, 2, 3, 2, "\x1b[4G"},  // far back: to the column
        {40, 2, 38, 2, "\x1b[3D"}, // a little back
        {4, 2, 0, 3, "\r\n"},      // the next line's start
        {4, 2, 1, 3, "\r\n\x1b[C"},
        {4, 2, 5, 7, "\x1b[8d"}, // down in the same column
        {4, 2, 60, 9, "\x1b[10;61H"},
        {4, 2, 0, 9, "\x1b[10H"},
        {79, 2, 0, 3, "\r\n"},        // from the last column, waiting to wrap
        {79, 2, 70, 2, "\x1b[71G"},   // waiting to wrap: no relative move
        {79, 2, 75, 5, "\x1b[6;76H"}, // nor down in the same column
    };
    for (const MoveCase& c : cases) {
        CellWriter writer;
        std::string out;
        writer.MoveTo(out, c.fromColumn, c.fromLine, 25);
        writer.Put(out, U'x', 80);
        out.clear();
        writer.MoveTo(out, c.toColumn, c.toLine, 25);
        EXPECT_EQ(out, c.expected)
            << c.fromColumn << "," << c.fromLine << " to " << c.toColumn << "," << c.toLine;
    }
}

TEST(CellWriter, NeverMovesDownPastTheLastLineWithALineFeed) {
    CellWriter writer;
    std::string out;
    writer.MoveTo(out, 3, 24, 25);
    writer.Put(out, U'x', 80);
    out.clear();
    writer.MoveTo(out, 0, 25, 25); // below the screen: nothing that could scroll
    EXPECT_EQ(out.find('\n'), std::string::npos);
}

TEST(CellWriter, WritesAColourOnlyWhenItChanges) {
    CellWriter writer;
    std::string out;
    writer.SetColours(out, White, Black);
    EXPECT_EQ(out, "\x1b[38;2;255;255;255;48;2;0;0;0m"); // both in one sequence
    out.clear();
    writer.SetColours(out, White, Black);
    EXPECT_EQ(out, "");
    writer.SetColours(out, Red, Black);
    EXPECT_EQ(out, "\x1b[38;2;255;0;0m");
    out.clear();
    writer.SetColours(out, White, White, false); // a blank: the foreground stays
    EXPECT_EQ(out, "\x1b[48;2;255;255;255m");
    EXPECT_EQ(writer.ColourCost(Red, White), 0u);
    writer.DefaultColours(out);
    EXPECT_NE(writer.ColourCost(Red, White), 0u);
    // The 256-colour set: colours with one index are one colour.
    CellWriter indexed(ColourMode::Colour256);
    out.clear();
    indexed.SetColours(out, Rgb{250, 0, 0}, Black);
    EXPECT_EQ(out, "\x1b[38;5;196;48;5;16m");
    EXPECT_EQ(indexed.ColourCost(Red, Black), 0u);
}

// The same cells through the writer and written the long way (a full
// position and both colours before every cell) leave the terminal alike,
// whatever the order: the writer's memory of cursor and colours holds.
TEST(CellWriter, RandomCellsLandAsWhenEachIsPlacedInFull) {
    std::mt19937 random(27);
    const Rgb colours[] = {Black, White, Red, Rgb{0, 0, 170}};
    const char32_t glyphs[] = {U'a', U' ', U'\u2580', U'\u259E', U'\u2588'};
    for (ColourMode mode : {ColourMode::TrueColour, ColourMode::Colour256}) {
        const int columns = 20, lines = 6;
        TerminalModel shortWay(columns, lines), longWay(columns, lines);
        CellWriter writer(mode);
        std::string out, full;
        for (int i = 0; i < 3000; ++i) {
            int column = static_cast<int>(random() % columns);
            int line = static_cast<int>(random() % lines);
            if (random() % 3 == 0 && column + 1 < columns)
                ++column; // often the next cell over
            Rgb fg = colours[random() % 4], bg = colours[random() % 4];
            char32_t glyph = glyphs[random() % 5];
            writer.MoveTo(out, column, line, lines);
            writer.SetColours(out, fg, bg);
            writer.Put(out, glyph, columns);
            char position[32];
            std::snprintf(position, sizeof position, "\x1b[%d;%dH", line + 1, column + 1);
            full += position;
            AppendSgrColour(full, false, fg, mode);
            AppendSgrColour(full, true, bg, mode);
            AppendUtf8(full, glyph);
            if (random() % 500 == 0) { // someone else wrote: nothing is known
                out += "\x1b[0m\x1b[H";
                writer.Forget();
            }
        }
        shortWay.Play(out);
        longWay.Play(full);
        EXPECT_EQ(shortWay.Errors(), "");
        EXPECT_TRUE(shortWay == longWay);
    }
}

} // namespace
