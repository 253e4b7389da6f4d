// The three help texts as writers at the cursor, and the F1 window around them.
#include "console/console.h"
#include "console/key_codes.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "mixer/ui/help_pages.h"
#include "tests/scripted/tavlin_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace bios_key;

struct Cell {
    int column;
    int row;
    uint8_t attribute;
};

struct WriterCase {
    const char* name;
    void (*writer)();
    int endColumn; // where the cursor stands afterwards, 1-based
    int endRow;
    std::vector<std::pair<int, std::string>> rows; // row, text from column 1
    std::vector<Cell> cells;
};

// Each writer starts at (1, 2) in yellow on red: the colours it sets are
// foregrounds only, so red stays behind every piece, and each leaves light
// cyan on red in force.
TEST(HelpTexts, WritersKeepTheBackgroundAndEndWhereTheirCallersExpect) {
    const WriterCase cases[] = {
        {"usage text",
         WriteUsageText,
         1,
         12, // up 8 rows from below line 18: the empty line 11
         {{2, " Sets SB Pro/16/32/64 Compatible Sound Card volume."},
          {3, ""},
          {11, "     #o #l #q        Open, Close CD-Drive; No CD-Info"},
          {12, ""},
          {13, "                          Switch:"},
          {14, "                            /v"},
          {19, "                            /m"},
          {20, ""}},
         {{2, 2, 0x4E},
          {1, 4, 0x4F},
          {6, 4, 0x4F},
          {7, 4, 0x4A},
          {15, 5, 0x4A},
          {4, 7, 0x4F},
          {22, 7, 0x4B},
          {10, 8, 0x4F},
          {33, 13, 0x4F},
          {29, 14, 0x4F},
          {30, 19, 0x4F}}},
        {"hot-key page",
         WriteHotKeysPage,
         51, // just after "Reset Your SoundCard"
         19,
         {{2, " Hot Keys Help for Interactive Environment:"},
          {3, ""},
          {4, "   Up/Down Arrow, +/-         Current Volume Up/Down"},
          {19, "   Alt+R                      Reset Your SoundCard"},
          {20, ""}},
         {{2, 2, 0x4E}, {4, 4, 0x4B}, {50, 19, 0x4B}}},
        {"CD key page",
         WriteCdKeysPage,
         1, // the row below its last line
         20,
         {{2, " ^ = Ctrl +                 CD-Audio Player Features"},
          {3, "  P, ^P                     Play CD from 1st Track"},
          {18, " <  >  (Sh+,/Sh+.)          Set Forward, Backward Seek Time (-/+ 1 sec)"},
          {19, "   \\ |                      Set Seek Time to 3 or 10 sec"},
          {20, ""}},
         {{2, 2, 0x4E}, {3, 3, 0x4B}, {71, 18, 0x4B}}},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimPowerOn(NoCdMachine());
        InitTavlinModules();
        SaveScreenWindow();
        ClearWindow();
        GotoXY(1, 2);
        SetTextAttribute(0x4E);
        c.writer();
        EXPECT_EQ(WhereX(), c.endColumn);
        EXPECT_EQ(WhereY(), c.endRow);
        EXPECT_EQ(TextAttribute(), 0x4B);
        for (const auto& [row, text] : c.rows)
            EXPECT_EQ(SimRowText(row).substr(0, text.size() + 1), text + " ") << "row " << row;
        for (const Cell& cell : c.cells)
            EXPECT_EQ(SimCellAttr(cell.column, cell.row), cell.attribute)
                << cell.column << "," << cell.row;
    }
}

// The "Help:" window is white on blue; its text area is columns 6-77, rows
// 5-23, and each page is written in the window's blue.
TEST(HelpTexts, HelpWindowColoursAndWhereEachPageEnds) {
    auto cursorAt = [](int column, int row) {
        uint8_t x, y;
        SimCursor(x, y);
        EXPECT_EQ(x + 1, column);
        EXPECT_EQ(y + 1, row);
    };
    ScriptedRun script(NoCdMachine());
    script.Key(F1)
        .Then([&] {
            EXPECT_EQ(SimCellAttr(2, 3), 0x1F); // frame
            EXPECT_EQ(SimCellAttr(79, 24), 0x1F);
            EXPECT_EQ(SimCellAttr(3, 10), 0x11); // body outside the text area
            EXPECT_EQ(SimCellAttr(78, 10), 0x11);
            EXPECT_EQ(SimCellAttr(80, 10), 0x08); // shadow
            EXPECT_EQ(SimCellAttr(7, 5), 0x1E);   // usage line 1, yellow
            EXPECT_EQ(SimCellAttr(6, 7), 0x1F);   // "USAGE:"
            EXPECT_EQ(SimCellAttr(38, 16), 0x1F); // "Switch:" ends in area column 33
            EXPECT_EQ(SimCellAttr(7, 17), 0x1B);  // the listing, light cyan
            EXPECT_EQ(SimCellAttr(34, 17), 0x1F); // "/v" beside it
            cursorAt(6, 23);                      // below the Mic row, area row 19
        })
        .Key(Space)
        .Then([&] {
            EXPECT_EQ(SimCellAttr(7, 5), 0x1E);
            EXPECT_EQ(SimCellAttr(9, 7), 0x1B);
            EXPECT_EQ(SimCellAttr(6, 23), 0x1B); // cleared in the page's colours
            cursorAt(56, 22);
        })
        .Key(Space)
        .Then([&] {
            EXPECT_EQ(SimCellAttr(7, 5), 0x1E);
            EXPECT_EQ(SimCellAttr(8, 6), 0x1B);
            cursorAt(6, 23);
        })
        .Key(Space)
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

} // namespace
