/*
 * Checks the console layer against a simulated PC: text, cursor, windows, colours, keys, text
 * modes and delay. Each test starts from a fresh power-on, acts through console calls, and
 * compares the result with the simulator's screen cells, its clock or the console's own getters.
 * Cursor positions count from 1 within the window, whereas the simulator's cells count from 1 on
 * the whole screen.
 */
#include "console/console.h"

#include "host/sim/clock.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"

#include <gtest/gtest.h>

namespace {

class ConsoleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SimPowerOn(MachineConfig{});
        ConsoleInit();
    }
};

TEST_F(ConsoleTest, WritesAtTheCursorInTheTextAttribute) {
    SetTextAttribute(0x1E);
    GotoXY(3, 2);
    ConsoleWrite("Hi");
    EXPECT_EQ(SimRowText(2, 3, 4), "Hi");
    EXPECT_EQ(SimCellAttr(3, 2), 0x1E);
    EXPECT_EQ(WhereX(), 5);
    EXPECT_EQ(WhereY(), 2);
}

TEST_F(ConsoleTest, WrapsAtTheRightEdgeAndScrollsAtTheBottom) {
    GotoXY(1, 1);
    ConsoleWrite("top");
    GotoXY(80, 25);
    ConsoleWrite("XY");
    // X filled the last cell; the wrap scrolled the screen up one row.
    EXPECT_EQ(SimCellChar(80, 24), 'X');
    EXPECT_EQ(SimCellChar(1, 25), 'Y');
    EXPECT_EQ(SimRowText(1, 1, 3), "   ");
    EXPECT_EQ(WhereX(), 2);
    EXPECT_EQ(WhereY(), 25);
}

TEST_F(ConsoleTest, CarriageReturnStaysOnTheRow) {
    GotoXY(1, 4);
    ConsoleWrite("abcdef\rXY");
    EXPECT_EQ(SimRowText(4, 1, 6), "XYcdef");
}

TEST_F(ConsoleTest, GotoOutsideTheWindowIsIgnored) {
    SetConsoleWindow(6, 5, 77, 23);
    GotoXY(2, 2);
    // The window is 72 columns by 19 rows, so column 73 and row 20 are each the first one outside,
    // and 0 lies just before the first. The cursor must stay at (2, 2) throughout.
    GotoXY(73, 1);
    EXPECT_EQ(WhereX(), 2);
    GotoXY(1, 20);
    EXPECT_EQ(WhereY(), 2);
    GotoXY(0, 1);
    EXPECT_EQ(WhereX(), 2);
    ConsoleWrite("w");
    // Window position (2, 2) with its corner at (6, 5) is screen cell (7, 6).
    EXPECT_EQ(SimCellChar(7, 6), 'w');
}

TEST_F(ConsoleTest, ScrollStaysInsideTheWindow) {
    SetTextAttribute(0x17);
    SetConsoleWindow(10, 3, 20, 5);
    GotoXY(1, 1);
    ConsoleWrite("one");
    ConsoleWriteLine();
    ConsoleWrite("two");
    ConsoleWriteLine();
    ConsoleWrite("three");
    // The window has three rows, so this third line end scrolls "one" away and leaves a blank
    // bottom row in the current attribute.
    ConsoleWriteLine();
    EXPECT_EQ(SimRowText(3, 10, 14), "two  ");
    EXPECT_EQ(SimRowText(4, 10, 14), "three");
    EXPECT_EQ(SimRowText(5, 10, 14), "     ");
    EXPECT_EQ(SimCellAttr(10, 5), 0x17);
    EXPECT_EQ(SimCellChar(9, 3), ' ');
    EXPECT_EQ(SimCellAttr(9, 3), 0x07); // outside the window: untouched
}

// The width is a minimum: 12 in 4 gets two leading spaces, while 12345 in 3 is printed whole. The
// lowest int32_t is written as a subtraction because 2147483648 doesn't fit a 32-bit int.
TEST_F(ConsoleTest, NumbersAreRightAligned) {
    struct Case {
        int32_t value;
        uint8_t width;
        const char* text;
    } cases[] = {{12, 4, "  12"}, {0, 1, "0"},     {12345, 3, "12345"},
                 {-7, 3, " -7"},  {544, 0, "544"}, {-2147483647 - 1, 0, "-2147483648"}};
    for (const Case& c : cases) {
        GotoXY(1, 1);
        ClearWindow();
        ConsoleWriteNumber(c.value, c.width);
        EXPECT_EQ(SimRowText(1, 1, static_cast<int>(strlen(c.text))), c.text) << c.value;
        EXPECT_EQ(WhereX(), strlen(c.text) + 1) << c.value;
    }
}

// The foreground is the low four bits and the background the bits above: 0x4E becomes 0x49, then
// 0x29.
TEST_F(ConsoleTest, ColoursKeepTheOtherHalf) {
    SetTextAttribute(0x4E);
    SetForeground(9);
    EXPECT_EQ(TextAttribute(), 0x49);
    SetBackground(2);
    EXPECT_EQ(TextAttribute(), 0x29);
}

// One extended key takes two reads, 0 and then the scan code, and the next key must not slip in
// between.
TEST_F(ConsoleTest, ExtendedKeysReadAsZeroThenScanCode) {
    SimTypeKey(0x4800); // Up
    SimTypeKey(0x1E61); // a
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 0x48);
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_FALSE(KeyPressed());
}

TEST_F(ConsoleTest, TextModeSetsRowsAndTheWholeWindow) {
    // 25 comes last, so the unsupported count of 30 is tried from a 25-row screen.
    const uint8_t rowCounts[] = {28, 43, 50, 25};
    for (uint8_t rows : rowCounts) {
        SetTextMode(rows);
        EXPECT_EQ(ScreenRows(), rows);
        EXPECT_EQ(GetConsoleWindow().bottom, rows);
    }
    SetTextMode(30);
    EXPECT_EQ(ScreenRows(), 25);
}

TEST_F(ConsoleTest, DelayMovesTheVirtualClockOnly) {
    uint64_t before = SimNow();
    Delay(250);
    // The clock counts microseconds: 250 ms must advance it by at least 250000, with less than 1
    // ms to spare.
    EXPECT_GE(SimNow() - before, 250000u);
    EXPECT_LT(SimNow() - before, 251000u);
}

} // namespace
