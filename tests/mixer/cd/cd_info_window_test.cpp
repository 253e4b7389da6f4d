/*
 * Opens the CD info window on a simulated machine and reads the result back from the simulated
 * text screen. Start sets up the drives and discs, OpenCdInfoWindow draws the fixed parts after
 * asking for the disk info and the volume size, and the idle steps fill the two live rows from the
 * Q-channel. Sent hands out the requests made since it was last called, so a later check sees just
 * the newer ones.
 */
#include "mixer/cd/cd_info_window.h"

#include "host/files/cd_image.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "mixer/cd/cd_player.h"
#include "tests/scripted/cd_test_machine.h"

namespace {

class CdInfoWindowTest : public CdMachine {};

TEST_F(CdInfoWindowTest, FrameShowsTrackCountLengthAndDrive) {
    OpenCdInfoWindow();
    EXPECT_EQ(SimRowText(7, 45, 60), " CD Audio Info: ");
    // SimRowText takes the row first and then the columns, while SimCellAttr and SimCellChar take
    // the column first.
    EXPECT_EQ(SimCellAttr(46, 7), 0x7F);
    EXPECT_EQ(SimRowText(7, 67, 70), " 12 ");
    EXPECT_EQ(SimCellAttr(68, 7), 0x70);
    EXPECT_EQ(SimRowText(8, 45, 46), "D:");
    EXPECT_EQ(SimCellAttr(45, 8), 0x70);
    EXPECT_EQ(SimRowText(10, 45, 57), " Ctrl+Q Offs ");
    EXPECT_EQ(SimCellAttr(50, 10), 0x7F);
    EXPECT_EQ(SimRowText(10, 64, 70), " 50:20 ") << "226500 sectors";
    EXPECT_EQ(SimCellAttr(66, 10), 0x70);
    EXPECT_EQ(SimCellChar(43, 7), 0xC9);
    EXPECT_EQ(SimCellChar(72, 10), 0xBC);
    EXPECT_EQ(Sent(), "03:0A 03:08");
}

TEST_F(CdInfoWindowTest, LengthIsPaddedWithBlanks) {
    MachineConfig config;
    // The volume size includes the 150 sectors before HSG 0, so it comes to 333000 here: 4440
    // seconds, or 74:00.
    config.cdDiscs = {CdDisc{{{0, 0, false}, {1000, 1000, false}}, 333000 - 150}};
    Start(config);
    OpenCdInfoWindow();
    EXPECT_EQ(SimRowText(10, 64, 70), " 74: 0 ");
    EXPECT_EQ(SimRowText(7, 67, 70), "  2 ");
}

TEST_F(CdInfoWindowTest, NoDiscOrNoMscdexShowsNoCd) {
    const struct {
        const char* what;
        bool mscdex;
        std::string drives;
        const char* letter;
    } cases[] = {
        {"empty drive", true, "E", "E:"},
        {"no MSCDEX", false, "D", "A:"},
    };
    for (const auto& c : cases) {
        MachineConfig config;
        config.mscdexPresent = c.mscdex;
        config.cdDrives = c.drives;
        config.cdDiscs.clear();
        Start(config);
        OpenCdInfoWindow();
        EXPECT_EQ(SimRowText(10, 64, 69), " NoCD ") << c.what;
        EXPECT_EQ(SimRowText(7, 67, 70), "\xCD\xCD\xCD\xCD") << c.what << ": no track count";
        EXPECT_EQ(SimRowText(8, 45, 46), c.letter) << c.what;
    }
}

TEST_F(CdInfoWindowTest, LiveRowsLineUp) {
    // Track 3 starts at disk time 10:35.00; the head is 2:05 and 30 frames in.
    MachineConfig config;
    config.cdDiscs = {
        CdDisc{{{0, 0, false}, {20000, 20150, false}, {47325, 47475, false}, {60000, 60150, false}},
               100000}};
    Start(config);
    OpenCdInfoWindow();
    // HSG 56880 plus 150 is 57030 sectors of disk time, which is 12:40 and 30 frames; 30 frames
    // are 40 hundredths.
    PlayAt(47475 + 125 * 75 + 30);
    CdIdleSteps();
    EXPECT_EQ(SimRowText(8, 47, 68), std::string(22, ' ')) << "not drawn while not shown";
    EXPECT_EQ(Sent(), "03:0A 03:08");
    // Opening the window does not set this flag, and without it the idle steps neither ask for the
    // Q-channel nor draw the rows.
    cdPlayer.cdInfoWindowShown = true;
    CdIdleSteps();
    EXPECT_EQ(Sent(), "03:0C");
    EXPECT_EQ(SimRowText(8, 47, 68), " Track:   3   2: 5.40 ");
    EXPECT_EQ(SimRowText(9, 47, 68), " Disk Time:  12:40.40 ");
    EXPECT_EQ(SimCellAttr(47, 8), 0x0A);
    EXPECT_EQ(SimCellAttr(68, 9), 0x0A);
    EXPECT_EQ(SimCellChar(69, 8), ' ') << "the window's own blank after the row";
    EXPECT_EQ(SimCellAttr(69, 8), 0x77);

    PlayAt(60000 + 40); // in the pause before track 4
    UpdateCdInfoLines();
    EXPECT_EQ(SimRowText(8, 56, 59), " 4 *");
}

TEST_F(CdInfoWindowTest, BeforeAnyReadingTheRowsShowZeros) {
    MachineConfig config;
    config.mscdexPresent = false;
    Start(config);
    OpenCdInfoWindow();
    SetTextAttribute(0x0A);
    UpdateCdInfoLines();
    // A reading of zeros has index 0, as in a pause, so the star shows here too.
    EXPECT_EQ(SimRowText(8, 47, 68), " Track:   0 * 0: 0.00 ");
    EXPECT_EQ(SimRowText(9, 47, 68), " Disk Time:   0: 0.00 ");
}

// Hundredths are frames * 100 / 75, rounded to the nearest: 2 frames make 2.67 and show as 03, and
// 74 make 98.67 and show as 99, so two digits are enough.
TEST_F(CdInfoWindowTest, SecondsWithHundredths) {
    const struct {
        uint8_t seconds, frames;
        const char* text;
    } cases[] = {{5, 25, " 5.33"}, {5, 30, " 5.40"},  {0, 0, " 0.00"},   {0, 1, " 0.01"},
                 {0, 2, " 0.03"},  {59, 74, "59.99"}, {40, 30, "40.40"}, {12, 37, "12.49"}};
    for (const auto& c : cases) {
        ConsoleInit();
        GotoXY(1, 1);
        WriteSecondsAndFrames(c.seconds, c.frames);
        EXPECT_EQ(SimRowText(1, 1, 5), c.text) << int(c.seconds) << "+" << int(c.frames);
    }
}

} // namespace
