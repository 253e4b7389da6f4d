#include "mixer/ui/level_columns.h"

#include "console/console.h"
#include "mixer/textwin/text_colours.h"
#include "mixer/textwin/write_at.h"

namespace {

const uint8_t TopRow = 7;
const uint8_t BottomRow = 20;
const uint8_t LeftColumnX = 2;
const uint8_t RightColumnX = 78;
const char LitCells[] = "\xDB\xDB";
const char UnlitCells[] = "\xB0\xB0";

// The rows at which a drawing pass switches attribute; every other row
// keeps the one in force.
struct RowColour {
    uint8_t row;
    uint8_t attribute;
};

struct RowColours {
    const RowColour* rows;
    uint8_t count;
};

// Lit cells are drawn upwards, so a colour holds from its row up to the
// next change.
const RowColour LitChanges[] = {{20, TextAttribute(Green, Black)},
                                {15, TextAttribute(Yellow, Black)},
                                {13, TextAttribute(Red, Black)},
                                {12, TextAttribute(LightRed, Black)}};
// Unlit cells are drawn downwards; rows 7-10 keep whatever is in force.
const RowColour UnlitChanges[] = {{11, TextAttribute(Red, Black)},
                                  {14, TextAttribute(Brown, Black)},
                                  {16, TextAttribute(Green, Black)},
                                  {20, TextAttribute(DarkGrey, Green)}};
// The falling animation redraws rows 10-20 downwards.
const RowColour DropChanges[] = {{11, TextAttribute(Red, Black)},
                                 {14, TextAttribute(Brown, Black)},
                                 {16, TextAttribute(Green, Black)},
                                 {19, TextAttribute(DarkGrey, Green)},
                                 {20, TextAttribute(Green, Green)}};

const RowColours LitColours = {LitChanges, sizeof LitChanges / sizeof LitChanges[0]};
const RowColours UnlitColours = {UnlitChanges, sizeof UnlitChanges / sizeof UnlitChanges[0]};
const RowColours DropColours = {DropChanges, sizeof DropChanges / sizeof DropChanges[0]};

const uint8_t DropFirstRow = 10;
const uint8_t TestLevel = 11;

void ApplyRowColour(const RowColours& colours, uint8_t row) {
    for (uint8_t i = 0; i < colours.count; ++i)
        if (colours.rows[i].row == row)
            SetTextAttribute(colours.rows[i].attribute);
}

void WriteCells(uint8_t row, LevelColumnSide side, const char* cells) {
    if (side != RightColumn)
        WriteAt(LeftColumnX, row, cells);
    if (side != LeftColumn)
        WriteAt(RightColumnX, row, cells);
}

// Pauses row-dependent milliseconds, 1 ms at a time, each step skipped
// while a key is waiting.
void DropPause(uint8_t row) {
    uint8_t pause = static_cast<uint8_t>((row - 12) * 35 + 9);
    for (uint8_t step = 0; step < pause; ++step)
        if (!KeyPressed())
            Delay(1);
}

} // namespace

void DrawLevelColumns(uint8_t level, LevelColumnSide side) {
    // The columns are 14 cells high; a larger level would run the lit part
    // past the top of the screen.
    if (level > BottomRow - TopRow + 1)
        level = static_cast<uint8_t>(BottomRow - TopRow + 1);
    SetTextAttribute(UnseenText);
    for (uint8_t row = BottomRow; row + level > BottomRow; --row) {
        ApplyRowColour(LitColours, row);
        WriteCells(row, side, LitCells);
    }
    for (uint8_t row = TopRow; row + level <= BottomRow; ++row) {
        ApplyRowColour(UnlitColours, row);
        WriteCells(row, side, UnlitCells);
    }
}

void DropLevelColumns() {
    DrawLevelColumns(TestLevel, BothColumns);
    for (uint8_t row = DropFirstRow; row <= BottomRow; ++row) {
        ApplyRowColour(DropColours, row);
        WriteCells(row, BothColumns, UnlitCells);
        DropPause(row);
    }
}
