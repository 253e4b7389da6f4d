// Framed windows, screen saves, positioned writes and bars.
#include "console/console.h"
#include "host/sim/heap.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "mixer/textwin/screen_save.h"
#include "mixer/textwin/text_window.h"
#include "mixer/textwin/write_at.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TextWindowTest : public ::testing::Test {
  protected:
    // Fills 8160 bytes, which is 51 rows of 160: the tallest screen used here, 50 rows, plus the
    // row below it. A cell's number is (row - 1) * 80 + column - 1, and its letter and attribute
    // follow from that number modulo 26 and 127. Tests can therefore compute what an untouched
    // cell must hold.
    void PowerOn(uint8_t rows = 25) {
        MachineConfig config;
        config.textRows = rows;
        SimPowerOn(config);
        ConsoleInit();
        // Something recognisable in every cell, the row below the screen too.
        for (uint16_t i = 0; i < 8160; i += 2) {
            SimSetTextByte(i, static_cast<uint8_t>('a' + i / 2 % 26));
            SimSetTextByte(static_cast<uint16_t>(i + 1), static_cast<uint8_t>(i / 2 % 127));
        }
    }
    void SetUp() override { PowerOn(); }
    // Covers the row below a 50-row screen too, so a comparison also catches stray writes there.
    std::vector<uint8_t> Buffer() {
        std::vector<uint8_t> bytes;
        for (uint16_t i = 0; i < 8160; ++i)
            bytes.push_back(SimTextByte(i));
        return bytes;
    }
};

// The numbers are left, top, width, height, foreground and background. The frame ends at column 7
// + 68 - 1 = 74 and row 15 + 3 - 1 = 17, and its attribute is 4 * 16 + 15 = 0x4F.
TEST_F(TextWindowTest, DrawsFrameTitleAndShadow) {
    TextWindow w;
    ASSERT_TRUE(TextWindowInit(w, 7, 15, 68, 3, 15, 4, "Warning:"));
    EXPECT_EQ(SimRowText(15, 7, 20), "\xC9\xCD Warning: \xCD\xCD");
    EXPECT_EQ(SimCellChar(74, 15), 0xBB);
    EXPECT_EQ(SimCellChar(7, 16), 0xBA);
    EXPECT_EQ(SimCellChar(74, 16), 0xBA);
    EXPECT_EQ(SimCellChar(7, 17), 0xC8);
    EXPECT_EQ(SimCellChar(74, 17), 0xBC);
    EXPECT_EQ(SimCellAttr(74, 17), 0x4F);
    EXPECT_EQ(SimCellAttr(8, 16), 0x44); // body: invisible blanks
    EXPECT_EQ(SimCellChar(8, 16), ' ');
    // The shadow keeps the characters and darkens them.
    uint8_t shadowChar = SimCellChar(75, 16);
    EXPECT_EQ(SimCellAttr(75, 16), 0x08);
    EXPECT_EQ(SimCellAttr(75, 18), 0x08);
    EXPECT_EQ(SimCellAttr(8, 18), 0x08);
    // The shadow is offset by one column and one row, so the cell under the bottom left corner and
    // the one beside the top right corner keep their fill.
    EXPECT_EQ(SimCellAttr(7, 18), (17 * 80 + 6) % 127);
    EXPECT_EQ(SimCellAttr(75, 15), (14 * 80 + 74) % 127);
    EXPECT_EQ(shadowChar, 'a' + (15 * 80 + 74) % 26);
    // The cursor is left in the first body row, one blank column in from the frame.
    EXPECT_EQ(WhereX(), 9);
    EXPECT_EQ(WhereY(), 16);
    EXPECT_EQ(TextAttribute(), 0x4F);
}

// Window b is saved with part of a beneath it, so b must close first to uncover a before a puts
// back the original screen.
TEST_F(TextWindowTest, ClosingInReverseOrderRestoresEverything) {
    std::vector<uint8_t> before = Buffer();
    TextWindow a, b;
    ASSERT_TRUE(TextWindowInit(a, 2, 3, 40, 10, 14, 1, "A"));
    ASSERT_TRUE(TextWindowInit(b, 20, 8, 50, 12, 15, 2, "B"));
    TextWindowDone(b);
    TextWindowDone(a);
    EXPECT_EQ(Buffer(), before);
    EXPECT_EQ(SimHeapBlocks(), 0u);
    TextWindowDone(a); // closing twice does nothing
    EXPECT_EQ(Buffer(), before);
}

TEST_F(TextWindowTest, ClosingInTheWrongOrderLeavesTraces) {
    std::vector<uint8_t> before = Buffer();
    TextWindow a, b;
    TextWindowInit(a, 2, 3, 40, 10, 14, 1, "A");
    TextWindowInit(b, 20, 8, 50, 12, 15, 2, "B");
    // Closing a first restores the background over the overlap. Closing b then writes back its
    // saved cells, which still show a.
    TextWindowDone(a);
    TextWindowDone(b);
    EXPECT_NE(Buffer(), before);
}

// The window ends at column 61 + 20 - 1 = 80. A shadow in column 81 would wrap to column 1 of the
// next row, so only the bottom shadow is drawn.
TEST_F(TextWindowTest, RightEdgeWindowHasNoRightShadow) {
    TextWindow w;
    ASSERT_TRUE(TextWindowInit(w, 61, 2, 20, 5, 15, 1, "Edge"));
    EXPECT_EQ(SimCellChar(80, 3), 0xBA);
    EXPECT_EQ(SimCellAttr(1, 4), (3 * 80) % 127); // nothing spilled into the next row
    EXPECT_EQ(SimCellAttr(80, 7), 0x08);
    EXPECT_EQ(SimCellAttr(1, 8), (7 * 80) % 127);
}

// Rows 22 to 25 hold the window and its shadow falls on row 26. That row has to be saved and
// restored like the others.
TEST_F(TextWindowTest, BottomRowWindowUsesTheRowBelowTheScreen) {
    std::vector<uint8_t> before = Buffer();
    TextWindow w;
    ASSERT_TRUE(TextWindowInit(w, 3, 22, 30, 4, 15, 1, "Low"));
    EXPECT_EQ(SimCellChar(32, 25), 0xBC);
    EXPECT_EQ(SimCellAttr(10, 26), 0x08);    // shaded below the last row
    EXPECT_EQ(SimCellChar(1, 1), before[0]); // no scroll
    TextWindowDone(w);
    EXPECT_EQ(Buffer(), before);
}

TEST_F(TextWindowTest, TitlesAreCutAndNarrowWindowsShowNone) {
    TextWindow w;
    std::string title(70, 'T');
    ASSERT_TRUE(TextWindowInit(w, 1, 1, 79, 3, 15, 1, title.c_str()));
    // Titles are limited to 64 characters; the other six are dropped.
    EXPECT_EQ(std::string(w.title), std::string(64, 'T'));
    EXPECT_EQ(SimRowText(1, 3, 68), " " + std::string(64, 'T') + " ");
    TextWindowDone(w);
    TextWindow narrow;
    ASSERT_TRUE(TextWindowInit(narrow, 10, 10, 5, 3, 15, 1, "Hidden"));
    EXPECT_EQ(SimRowText(10, 10, 14), "\xC9\xCD\xCD\xCD\xBB");
}

TEST_F(TextWindowTest, MemoryForExactlyTheSavedCellsIsEnough) {
    TextWindow w;
    // The saved area includes the shadow: 4 rows * 11 columns * 2 bytes = 88. One byte less must
    // fail, and exactly 88 must do.
    SimSetHeapLimit((3 + 1) * (10 + 1) * 2 - 1);
    std::vector<uint8_t> before = Buffer();
    EXPECT_FALSE(TextWindowInit(w, 5, 5, 10, 3, 15, 1, "x"));
    EXPECT_EQ(Buffer(), before);
    // Closing a window that failed to open must not write to the screen.
    TextWindowDone(w);
    EXPECT_EQ(Buffer(), before);
    SimSetHeapLimit((3 + 1) * (10 + 1) * 2);
    EXPECT_TRUE(TextWindowInit(w, 5, 5, 10, 3, 15, 1, "x"));
}

// The save holds the cursor position and text attribute as well as the cells, so all three are
// changed or put at risk before the restore.
TEST_F(TextWindowTest, ScreenSaveKeepsOneBlockOnShortScreens) {
    SetTextAttribute(0x1E);
    GotoXY(12, 7);
    std::vector<uint8_t> before = Buffer();
    ScreenSave save;
    ASSERT_TRUE(ScreenSaveInit(save));
    EXPECT_EQ(SimHeapBlocks(), 1u);
    ClearWindow();
    SetTextAttribute(0x07);
    ScreenSaveRestore(save);
    EXPECT_EQ(Buffer(), before);
    EXPECT_EQ(WhereX(), 12);
    EXPECT_EQ(WhereY(), 7);
    EXPECT_EQ(TextAttribute(), 0x1E);
    ScreenSaveDone(save);
    EXPECT_EQ(SimHeapBlocks(), 0u);
}

TEST_F(TextWindowTest, ScreenSaveOnTallScreensNeedsTwoBlocks) {
    PowerOn(50);
    std::vector<uint8_t> before = Buffer();
    ScreenSave save;
    ASSERT_TRUE(ScreenSaveInit(save));
    EXPECT_EQ(SimHeapBlocks(), 2u);
    ClearWindow();
    ScreenSaveRestore(save);
    EXPECT_EQ(Buffer(), before);
    ScreenSaveDone(save);

    PowerOn(28);
    SimSetHeapLimit(8000);
    EXPECT_FALSE(ScreenSaveInit(save)); // one block fits, two do not
    // The failed save must not keep the one block it could get.
    EXPECT_EQ(SimHeapBlocks(), 0u);
    // Restore and Done are also called on a save that failed, so ScreenSaveInit has to leave it in
    // a state they accept.
    ScreenSaveRestore(save);
    ScreenSaveDone(save);
    SimSetHeapLimit(4000);
    EXPECT_FALSE(ScreenSaveInit(save)); // 4000 bytes are not enough
}

TEST_F(TextWindowTest, BarsFillAndLeaveTheRest) {
    struct Case {
        uint8_t percent, rest;
        int filled, restCells;
    } cases[] = {{0, '.', 0, 65}, {100, '.', 65, 0}, {50, 0, 32, 0}, {50, '.', 32, 33}};
    for (const Case& c : cases) {
        PowerOn();
        SetTextAttribute(0x1E);
        DrawBar(10, 23, 65, c.percent, 0x16, c.rest);
        for (int i = 0; i < 65; ++i) {
            uint8_t ch = SimCellChar(10 + i, 23);
            if (i < c.filled)
                EXPECT_EQ(ch, 0x16) << i;
            else if (c.rest != 0)
                EXPECT_EQ(ch, '.') << i;
            else
                EXPECT_EQ(ch, 'a' + (22 * 80 + 9 + i) % 26) << i;
        }
    }
}

// Column 80 lies outside a window 72 columns wide, so the cursor does not move and the text goes
// to the old position (3, 3). On the screen that is column 6 + 3 - 1 = 8 and row 5 + 3 - 1 = 7.
TEST_F(TextWindowTest, WriteAtOutsideTheWindowWritesAtTheOldCursor) {
    SetConsoleWindow(6, 5, 77, 23);
    GotoXY(3, 3);
    WriteAt(80, 1, "Z");
    EXPECT_EQ(SimCellChar(8, 7), 'Z');
}

} // namespace
