/*
 * Turns a captured screen into plain text that can be read out, and words a graphic screen as its
 * size.
 */
#include "host/front_end/screen_reading.h"

#include <gtest/gtest.h>

namespace {

MonitorText TextOf(const std::string& first, const std::string& second) {
    MonitorText text;
    text.rows = 3;
    text.cells.assign(MonitorText::Columns * 3, MonitorCell{' ', {}, {}});
    for (size_t i = 0; i < first.size(); ++i)
        text.cells[i].character = static_cast<uint8_t>(first[i]);
    for (size_t i = 0; i < second.size(); ++i)
        text.cells[MonitorText::Columns + i].character = static_cast<uint8_t>(second[i]);
    return text;
}

// Box and block characters become spaces, so the words keep their columns. Trailing spaces and the
// blank third row vanish, leaving no final line break.
TEST(ScreenReading, LinesWithoutBoxCharactersOrTrailingSpace) {
    // A frame's corner and line (code page 437's 0xC9, 0xCD), a block (0xDB).
    EXPECT_EQ(ReadingOfText(TextOf("\xC9\xCD Master Volume 12", "\xDB\xDB ok  ")),
              "   Master Volume 12\n   ok");
    EXPECT_EQ(ReadingOfText(TextOf("", "")), "");
}

TEST(ScreenReading, AGraphicScreenIsNamed) {
    EXPECT_EQ(ReadingOfGraphics(320, 200), "A graphic screen of 320x200 pixels.");
}

} // namespace
