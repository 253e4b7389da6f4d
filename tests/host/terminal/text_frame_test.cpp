/*
 * Checks how the simulated PC screen becomes terminal output. A test changes video memory or
 * registers, takes snapshots with CaptureTextFrame and gives two of them to DrawTextFrame, which
 * returns the text that turns the first picture into the second; a null first frame asks for a
 * full redraw. Small updates are compared byte for byte, and large borders by playing the text
 * into TerminalModel. The renderers, the colour fallback, the monitor notes and the LED strip are
 * covered as well.
 */
#include "host/terminal/text_frame.h"

#include "console/platform.h"
#include "host/sim/bus.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "host/terminal/screen_renderer.h"
#include "tests/host/terminal/terminal_model.h"
#include "tests/host/text_cell.h"

#include <gtest/gtest.h>

namespace {

class TextFrameTest : public ::testing::Test {
  protected:
    // Powers on anew before each test, so that cells, palette entries and modes changed by one do
    // not reach the next.
    void SetUp() override { SimPowerOn(MachineConfig{}); }

    // Column and row count from 1, as in the cursor sequences, whereas TextFrame::At counts from
    // 0: Poke(1, 1) is read back as At(0, 0).
    static void Poke(int column, int row, uint8_t character, uint8_t attribute) {
        PokeTextCell(column, row, character, attribute);
    }

    static size_t Count(const std::string& text, const std::string& part) {
        size_t count = 0;
        // Moves on by one byte after a match, so overlapping matches would count too.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // As large as the screen itself, which leaves no room for a border or the LED strip.
    const TerminalGeometry exact{80, 25};
};

TEST_F(TextFrameTest, OnlyChangedCellsAreSentWithTheirColours) {
    TextFrame before = CaptureTextFrame();
    Poke(5, 3, 'Z', 0x1E);
    Poke(6, 3, 0xDB, 0x1E);
    Poke(70, 3, 'q', 0x1E);
    TextFrame now = CaptureTextFrame();
    // Attribute 0x1E is yellow on blue. Z and the block are neighbours, so one cursor move serves
    // both; column 70 needs a new move but no new colours. The cursor is put back and shown at the
    // end.
    EXPECT_EQ(DrawTextFrame(&before, now, exact, ColourMode::TrueColour),
              "\x1b[3;5H\x1b[38;2;255;255;85m\x1b[48;2;0;0;170mZ\xe2\x96\x88"
              "\x1b[3;70Hq\x1b[1;1H\x1b[?25h");
    EXPECT_EQ(DrawTextFrame(&before, now, exact, ColourMode::Colour256),
              "\x1b[3;5H\x1b[38;5;227m\x1b[48;5;19mZ\xe2\x96\x88\x1b[3;70Hq\x1b[1;1H\x1b[?25h");
}

TEST_F(TextFrameTest, AnUnchangedScreenSendsNothing) {
    Poke(1, 1, 'x', 0x4F);
    TextFrame before = CaptureTextFrame();
    TextFrame now = CaptureTextFrame();
    // Not even the closing cursor sequence may be sent, so an idle screen costs no output.
    EXPECT_EQ(DrawTextFrame(&before, now, exact, ColourMode::TrueColour), "");
}

TEST_F(TextFrameTest, ADacChangeRedrawsEveryCellOfThatColour) {
    Poke(10, 10, 'k', 0x02); // green on black keeps its colours
    TextFrame before = CaptureTextFrame();
    // DAC components have six bits, so 63 is full intensity and arrives as 255.
    SimSetDacEntry(7, 63, 0, 0); // colour 7, the blank cells' foreground
    TextFrame now = CaptureTextFrame();
    std::string update = DrawTextFrame(&before, now, exact, ColourMode::TrueColour);
    // One colour change for all of them: the pen stays red across the green cell.
    EXPECT_EQ(Count(update, "\x1b[38;2;255;0;0m"), 1u);
    // That is 25 row starts, one more move after the green cell in row 10, and the final cursor
    // position.
    EXPECT_EQ(Count(update, "H"), 27u); // each row, after the skipped cell, the cursor
    EXPECT_EQ(Count(update, " "), 80u * 25 - 1);
    EXPECT_EQ(update.find('k'), std::string::npos);
}

TEST_F(TextFrameTest, TheBorderColourFillsTheRoomAroundTheScreen) {
    TextFrame before = CaptureTextFrame();
    // This read resets the attribute controller, so that the next write to 0x3C0 is taken as a
    // register index and the one after it as data.
    PortIn(0x3DA);
    PortOut(0x3C0, 0x31); // border register, palette access kept on
    PortOut(0x3C0, 0x04);
    TextFrame now = CaptureTextFrame();
    EXPECT_EQ(now.border, (Rgb{170, 0, 0}));
    // Four spare columns and two spare lines put the screen two columns in and one line down. The
    // first and last lines are border across all 84 columns, those between only at columns 1, 2,
    // 83 and 84. The inner cells are unchanged and not sent.
    std::string expected = "\x1b[38;2;170;0;0m\x1b[48;2;170;0;0m\x1b[1;1H" + std::string(84, ' ');
    for (int line = 2; line <= 26; ++line)
        expected += "\x1b[" + std::to_string(line) + ";1H  \x1b[" + std::to_string(line) + ";83H  ";
    expected += "\x1b[27;1H" + std::string(84, ' ');
    // The keyboard LEDs at the right end of the free last line, all dark.
    expected += "\x1b[27;70H\x1b[38;2;85;85;85mNum Caps Scroll\x1b[2;3H\x1b[?25h";
    EXPECT_EQ(DrawTextFrame(&before, now, TerminalGeometry{84, 27}, ColourMode::TrueColour),
              expected);
}

TEST_F(TextFrameTest, AFullRedrawDrawsEveryCellOnce) {
    TextFrame now = CaptureTextFrame();
    std::string full =
        DrawTextFrame(nullptr, now, TerminalGeometry{80, 50}, ColourMode::TrueColour);
    // 25 cells' rows, 25 border lines and the two blanks of the LED strip.
    EXPECT_EQ(Count(full, " "), 80u * 25 + 80u * 25 + 2);
    EXPECT_EQ(full.substr(full.size() - 13), "\x1b[13;1H\x1b[?25h");
}

TEST_F(TextFrameTest, ATooSmallTerminalGetsAMessageOnce) {
    TextFrame now = CaptureTextFrame();
    TerminalGeometry small{79, 25};
    EXPECT_EQ(DrawTextFrame(nullptr, now, small, ColourMode::TrueColour),
              "\x1b[0m\x1b[H\x1b[2J\x1b[?25lThe screen needs 80 x 25 characters; the terminal "
              "has 79 x 25.");
    // With an earlier frame given, the message already stands and is not repeated.
    EXPECT_EQ(DrawTextFrame(&now, now, small, ColourMode::TrueColour), "");
    // The size needed follows the captured frame, so 49 lines are one too few once the mode has 50
    // rows.
    BiosSetTextMode(50);
    TextFrame tall = CaptureTextFrame();
    EXPECT_NE(DrawTextFrame(nullptr, tall, TerminalGeometry{80, 49}, ColourMode::TrueColour)
                  .find("needs 80 x 50"),
              std::string::npos);
}

TEST_F(TextFrameTest, ASwitchedOffDisplayIsBlack) {
    Poke(1, 1, 'x', 0x4F);
    // Blanking changes what is captured, not video memory: the same cell returns below with its
    // glyph and its red background, without being written again.
    VesaSetPowerState(0x0401);
    TextFrame dark = CaptureTextFrame();
    EXPECT_EQ(dark.At(0, 0).foreground, (Rgb{0, 0, 0}));
    EXPECT_EQ(dark.At(0, 0).background, (Rgb{0, 0, 0}));
    EXPECT_FALSE(dark.cursorVisible);
    VesaSetPowerState(0x0001);
    TextFrame lit = CaptureTextFrame();
    EXPECT_EQ(lit.At(0, 0).background, (Rgb{170, 0, 0}));
    EXPECT_EQ(lit.At(0, 0).glyph, U'x');
}

TEST_F(TextFrameTest, AHiddenCursorIsHidden) {
    // Bit 5 of the start line switches the VGA cursor off. The update then ends by hiding the
    // cursor, with no position for it.
    BiosSetCursorShape(0x20, 0x00);
    TextFrame before = CaptureTextFrame();
    Poke(2, 2, 'y', 0x07);
    TextFrame now = CaptureTextFrame();
    EXPECT_EQ(DrawTextFrame(&before, now, exact, ColourMode::TrueColour),
              "\x1b[2;2H\x1b[38;2;170;170;170m\x1b[48;2;0;0;0my\x1b[?25l");
}

TEST_F(TextFrameTest, TheRendererFollowsTheVideoMode) {
    EXPECT_TRUE(SameRenderer(3, 3));
    EXPECT_FALSE(SameRenderer(3, 0x13));
    std::unique_ptr<ScreenRenderer> text = RendererForVideoMode(3);
    // The renderer remembers what it last drew: the first call draws everything, the second
    // nothing, and the third only the changed cell.
    EXPECT_NE(text->Update(exact, ColourMode::TrueColour, false), "");
    EXPECT_EQ(text->Update(exact, ColourMode::TrueColour, false), "");
    Poke(1, 1, 'n', 0x07);
    EXPECT_EQ(text->Update(exact, ColourMode::TrueColour, false),
              "\x1b[1;1H\x1b[38;2;170;170;170m\x1b[48;2;0;0;0mn\x1b[1;1H\x1b[?25h");
    // Mode 13h shows its picture (black here), once until something changes.
    BiosSetVideoMode(0x13);
    std::unique_ptr<ScreenRenderer> graphic = RendererForVideoMode(0x13);
    std::string picture = graphic->Update(exact, ColourMode::TrueColour, true);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(picture.rfind("\x1b[0m", 0), 0u);
    EXPECT_EQ(picture.find("\x1b[2J"), std::string::npos); // drawn in place, never cleared first
    EXPECT_NE(picture.find("0;0;0"), std::string::npos);
    EXPECT_EQ(graphic->Update(exact, ColourMode::TrueColour, false), "");
    // A mode the terminal has no picture for is named.
    std::unique_ptr<ScreenRenderer> other = RendererForVideoMode(0x12);
    EXPECT_EQ(other->Update(exact, ColourMode::TrueColour, true),
              "\x1b[0m\x1b[H\x1b[2J\x1b[?25lgraphics mode 12h");
    EXPECT_EQ(other->Update(exact, ColourMode::TrueColour, false), "");
}

struct NearestCase {
    Rgb colour;
    int index;
};

TEST(SgrColour, The256ColourFallbackPicksTheNearestEntry) {
    // All expected entries lie in the colour cube (16 to 231) or the grey ramp (232 to 255). For
    // {170, 85, 0} the nearest cube levels are 175, 95 and 0, steps 3, 1 and 0, so the index is 16
    // + 3 * 36 + 1 * 6 = 130.
    const NearestCase cases[] = {
        {{0, 0, 0}, 16},    {{255, 255, 255}, 231}, {{128, 128, 128}, 244},
        {{255, 0, 0}, 196}, {{0, 0, 170}, 19},      {{255, 255, 85}, 227},
        {{8, 8, 8}, 232},   {{170, 85, 0}, 130},    {{85, 255, 255}, 87},
    };
    for (const NearestCase& c : cases)
        EXPECT_EQ(Nearest256(c.colour), c.index)
            << c.colour.red << "," << c.colour.green << "," << c.colour.blue;
}

TEST(SgrColour, NoColourModeWritesNothing) {
    std::string out;
    // The flag selects the background, which is why the second call writes 48 and not 38. Text is
    // appended, so with no colour mode the string stays as it was.
    AppendSgrColour(out, true, Rgb{1, 2, 3}, ColourMode::None);
    EXPECT_EQ(out, "");
    AppendSgrColour(out, true, Rgb{1, 2, 3}, ColourMode::TrueColour);
    EXPECT_EQ(out, "\x1b[48;2;1;2;3m");
}

} // namespace

namespace {

class MonitorCareFrameTest : public ::testing::Test {
  protected:
    void SetUp() override { SimPowerOn(MachineConfig{}); }
};

TEST_F(MonitorCareFrameTest, ASleepingMonitorShowsWhyItIsDark) {
    struct Case {
        uint16_t state;
        const char* note;
    } cases[] = {
        {0x0101, "monitor in standby"}, {0x0201, "monitor in suspend"}, {0x0401, "monitor off"}};
    // The states follow one another without a power-on between them, so each note has to replace
    // the one before.
    for (const Case& c : cases) {
        VesaSetPowerState(c.state);
        TextFrame frame = CaptureTextFrame();
        // Gathers the middle row as plain characters, which is enough to find the ASCII note
        // wherever it stands in the row.
        std::string row;
        for (int column = 0; column < TextFrame::Columns; ++column)
            row.push_back(static_cast<char>(frame.At(column, 12).glyph));
        EXPECT_NE(row.find(c.note), std::string::npos) << c.note;
        EXPECT_EQ(frame.At(0, 0).background, (Rgb{0, 0, 0}));
    }
    VesaSetPowerState(0x0001);
    EXPECT_EQ(MonitorPowerNote(0x0001), "");
    TextFrame lit = CaptureTextFrame();
    // Once the monitor is on again the note must be gone and the screen's own blank back in its
    // place.
    EXPECT_EQ(lit.At(35, 12).glyph, U' ');
}

TEST_F(MonitorCareFrameTest, LedsShowBelowTheScreenWhenThereIsRoom) {
    TextFrame before = CaptureTextFrame();
    std::string full =
        DrawTextFrame(nullptr, before, TerminalGeometry{90, 30}, ColourMode::TrueColour);
    // The strip "Num Caps Scroll" is 15 characters long, so it starts in column 76 to end in
    // column 90.
    EXPECT_NE(full.find("\x1b[30;76H"), std::string::npos); // last line, right end
    EXPECT_NE(full.find("Num"), std::string::npos);
    // A change of the LEDs alone redraws the strip, lit in green.
    SimPortOut(0x60, 0xED);
    // The keyboard takes the byte after command 0xED as its LED bits; bit 1 is Num Lock.
    SimPortOut(0x60, 0x02);
    TextFrame now = CaptureTextFrame();
    EXPECT_EQ(now.leds, 2);
    std::string update =
        DrawTextFrame(&before, now, TerminalGeometry{90, 30}, ColourMode::TrueColour);
    EXPECT_NE(update.find("\x1b[38;2;85;255;85m\x1b[48;2;0;0;0mNum"), std::string::npos);
    // An exact fit leaves no room: no strip.
    std::string exact =
        DrawTextFrame(nullptr, now, TerminalGeometry{80, 25}, ColourMode::TrueColour);
    EXPECT_EQ(exact.find("Caps"), std::string::npos);
}

// Below the full message's width a shorter one, never cut inside a word.
TEST_F(TextFrameTest, TheTooSmallMessageIsKeptWholeAtAnyWidth) {
    // The widths sit on both sides of each switch. The full message is 62 characters long and the
    // next two are 51 and 27, so each still appears at exactly its own length and gives way one
    // column below. The last two forms need 7 and 5 columns, and with 4 nothing is written. At 20
    // lines the terminal is too low at any width.
    struct Case {
        int columns;
        const char* text;
    } cases[] = {
        {62, "The screen needs 80 x 25 characters; the terminal has 62 x 20."},
        {61, "The screen needs 80 x 25; the terminal has 61 x 20."},
        {51, "The screen needs 80 x 25; the terminal has 51 x 20."},
        {50, "Needs 80 x 25, has 50 x 20."},
        {27, "Needs 80 x 25, has 27 x 20."},
        {26, "Needs 80 x 25"},
        {12, "80 x 25"},
        {6, "80x25"},
        {4, ""},
    };
    TextFrame now = CaptureTextFrame();
    for (const Case& c : cases)
        EXPECT_EQ(
            DrawTextFrame(nullptr, now, TerminalGeometry{c.columns, 20}, ColourMode::TrueColour),
            std::string("\x1b[0m\x1b[H\x1b[2J\x1b[?25l") + c.text)
            << c.columns;
}

// In a large terminal the border is painted with the erase functions: a
// change costs the same at any size and leaves the terminal as a full
// redraw does.
TEST_F(TextFrameTest, ABorderChangeCostsTheSameAtAnySize) {
    TextFrame before = CaptureTextFrame();
    PortIn(0x3DA);
    PortOut(0x3C0, 0x31);
    PortOut(0x3C0, 0x04);
    TextFrame now = CaptureTextFrame();
    size_t first = 0;
    // Both sizes have far more border than screen: painted cell by cell, the larger would need 400
    // * 120 - 80 * 25 = 46000 blanks.
    for (TerminalGeometry size : {TerminalGeometry{200, 60}, TerminalGeometry{400, 120}}) {
        TerminalModel changed(size.columns, size.lines);
        // One model gets the old picture and then the change, the other only a full redraw of the
        // new one. They must end up equal, or the update has missed or spoilt a cell.
        changed.Play(DrawTextFrame(nullptr, before, size, ColourMode::TrueColour));
        std::string change = DrawTextFrame(&before, now, size, ColourMode::TrueColour);
        changed.Play(change);
        TerminalModel full(size.columns, size.lines);
        full.Play(DrawTextFrame(nullptr, now, size, ColourMode::TrueColour));
        EXPECT_EQ(changed.Errors(), "");
        EXPECT_TRUE(changed == full);
        EXPECT_EQ(full.At(0, 0), (ModelCell{U' ', Rgb{170, 0, 0}, Rgb{170, 0, 0}}));
        EXPECT_EQ(full.At(size.columns - 1, size.lines / 2).background, (Rgb{170, 0, 0}));
        // The centre lies inside the screen and must stay black, which shows that erasing for the
        // border did not spill into it.
        EXPECT_EQ(full.At(size.columns / 2, size.lines / 2).background, (Rgb{0, 0, 0}));
        // Keeps the length from the smaller terminal; the larger one may exceed it by at most 200
        // bytes, enough for longer numbers but not for work that grows with the area.
        if (first == 0)
            first = change.size();
        EXPECT_LT(change.size(), 1000u);
        EXPECT_LE(change.size(), first + 200);
    }
}

} // namespace
