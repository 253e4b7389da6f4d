// The CD player inside the running environment: its keys typed into the
// key loop, its windows in the layout, and its idle step.
#include "console/key_codes.h"
#include "host/files/cd_image.h"
#include "host/sim/cd_disc.h"
#include "host/sim/cd_drive.h"
#include "host/sim/heap.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/sim/video.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/mscdex.h"
#include "mixer/sound/mixer_chip.h"
#include "tests/scripted/scripted_run.h"
#include "tests/scripted/tavlin_fixture.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace bios_key;

// The default disc: track 1 at sector 0, track 2 at 18525, track 3 at
// 34425 (its pause from 34275), track 4 at 57975 (pause from 57825); the
// lead-out at 226350, a volume of 226500 sectors (50:20).
const uint32_t Track2 = 18525;
const uint32_t Track3 = 34425;
// The pause is 150 sectors, two seconds at 75 sectors a second. A position from here up to Track4
// already counts as track 4.
const uint32_t Track4Pause = 57825;
const uint32_t Track4 = 57975;
const uint32_t LeadOut = 226350;

// Drive D at an HSG sector, paused (the position stands still) or playing
// to the end of the disc.
void DriveAt(uint32_t sector, CdAudio audio) {
    // Starts from the drive's present state, so the disc and the tray stay as they are.
    CdDriveState d = SimCdDrive('D');
    d.audio = audio;
    d.position = sector;
    d.end = LeadOut;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(SimCdSetDrive('D', d));
}
void PausedAt(uint32_t sector) {
    DriveAt(sector, CdAudio::Paused);
}
// HSG sector of disk time m:s (the Q-channel's time, 2 seconds ahead).
uint32_t DiskTime(uint32_t minutes, uint32_t seconds) {
    // Disk time 1:02 gives 62 * 75 - 150 = 4500. The time must be at least 0:02, as the unsigned
    // result would wrap below that.
    return (minutes * 60 + seconds) * 75 - 150;
}

bool InfoWindowDrawn() {
    return TextAt(45, 7, " CD Audio Info: ");
}

// A drive that plays from `from` (within the first second) up to `end`.
void ExpectPlaying(uint32_t from, uint32_t end) {
    CdDriveState d = SimCdDrive('D');
    EXPECT_EQ(d.audio, CdAudio::Playing);
    EXPECT_GE(d.position, from);
    // The drive plays on between the key and the check, so the position gets a margin of 75
    // sectors, one second. The end does not move and is compared exactly.
    EXPECT_LT(d.position, from + 75);
    EXPECT_EQ(d.end, end);
}

// Holds only for a test that started from AtOneMinute. A paused position stands still, so it can
// be compared exactly.
void ExpectUntouched() {
    CdDriveState d = SimCdDrive('D');
    EXPECT_EQ(d.audio, CdAudio::Paused);
    EXPECT_EQ(d.position, DiskTime(1, 2));
    EXPECT_FALSE(d.trayOpen);
}

// One row of a key table. A nullptr for before leaves the function empty, for cases that start
// from the power-on state; drives gives the letters of the CD drives.
struct CdKeyCase {
    const char* name;
    std::function<void()> before; // after power-on, before the program
    std::vector<uint16_t> keys;
    std::function<void()> after; // at the key wait after the last key
    std::string drives = "D";
};

// Runs the program once for one row. The row's check is queued between its last key and the Esc,
// so it sees the windows while the program is still up. After the exit the return code must be 0
// and no heap block may be left, which makes each row a test of the windows' clean-up too.
void RunCase(const CdKeyCase& c) {
    SCOPED_TRACE(c.name);
    MachineConfig config;
    config.cdDrives = c.drives;
    // Discs go to the drives in order: D gets the audio disc, and a second drive E gets an empty
    // one.
    config.cdDiscs = {SimDefaultAudioDisc(), CdDisc{}};
    ScriptedRun script(config);
    script.Prepare(c.before);
    for (uint16_t key : c.keys)
        script.Key(key);
    script.Then(c.after).Key(Esc);
    EXPECT_EQ(script.Run(), 0);
    EXPECT_EQ(SimHeapBlocks(), 0u);
}

// Disk time 1:02 (HSG 1:00), paused: where the relative keys start from.
void AtOneMinute() {
    PausedAt(DiskTime(1, 2));
}

TEST(CdLayout, PlayStopAndDoorKeys) {
    // Play keys ignore the paused position and start at the beginning of a track; the end lies
    // 4500 sectors on, 60 seconds at 75 a second. Resume goes on from the paused position to the
    // lead-out instead. A second Ctrl+S turns the pause into a stop, after which Ctrl+R finds
    // nothing to resume.
    const CdKeyCase cases[] = {
        {"P plays a minute of track 1",
         AtOneMinute,
         {Char('p')},
         [] {
             ExpectPlaying(0, 4500);
             EXPECT_TRUE(InfoWindowDrawn());
         }},
        {"Ctrl+P too", AtOneMinute, {CtrlP}, [] { ExpectPlaying(0, 4500); }},
        {"P after Q opens the window again",
         AtOneMinute,
         {Char('Q'), Char('P')},
         [] {
             // Q has just closed the window, so P must have opened it again.
             EXPECT_TRUE(cdPlayer.cdInfoWindowShown);
             EXPECT_TRUE(InfoWindowDrawn());
         }},
        {"Alt+P plays a minute of track 2",
         AtOneMinute,
         {AltP},
         [] { ExpectPlaying(Track2, Track2 + 4500); }},
        {"Ctrl+S pauses",
         [] { DriveAt(DiskTime(1, 2), CdAudio::Playing); },
         {CtrlS},
         [] { EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Paused); }},
        {"Ctrl+R resumes", AtOneMinute, {CtrlR}, [] { ExpectPlaying(DiskTime(1, 2), LeadOut); }},
        {"Ctrl+S twice, then Ctrl+R: nothing to resume",
         [] { DriveAt(DiskTime(1, 2), CdAudio::Playing); },
         {CtrlS, CtrlS, CtrlR},
         [] { EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Stopped); }},
        {"Ctrl+O opens the tray and closes the window",
         AtOneMinute,
         {CtrlO},
         [] {
             EXPECT_TRUE(SimCdDrive('D').trayOpen);
             EXPECT_FALSE(cdPlayer.cdInfoWindowShown);
             EXPECT_FALSE(InfoWindowDrawn());
             // The window covers the right half of the panel, so closing it has to bring this text
             // back.
             EXPECT_TRUE(TextAt(43, 8, "ADC Source:")) << "the panel's right half again";
         }},
        {"Ctrl+L closes the tray and shows the window",
         AtOneMinute,
         {CtrlO, CtrlL},
         [] {
             EXPECT_FALSE(SimCdDrive('D').trayOpen);
             EXPECT_TRUE(cdPlayer.cdInfoWindowShown);
             // The length is shown as disk time: (226350 + 150) / 75 = 3020 seconds, or 50:20. The
             // 12 is the number of tracks.
             EXPECT_TRUE(TextAt(64, 10, " 50:20 "));
             EXPECT_TRUE(TextAt(67, 7, " 12 "));
         }},
        {"with the tray open the window shows no disc",
         AtOneMinute,
         {CtrlO, Char('Q')},
         [] {
             // Ctrl+O had closed the window and Q opens it again, now with the drive letter but no
             // disc length.
             EXPECT_TRUE(TextAt(64, 10, " NoCD "));
             EXPECT_TRUE(TextAt(45, 8, "D:"));
         }},
    };
    for (const CdKeyCase& c : cases)
        RunCase(c);
}

TEST(CdLayout, TrackAndJumpKeys) {
    // A position 100 sectors inside track 3, so ',' has to go to track 2 and not back to the start
    // of track 3.
    auto inTrack3 = [] { PausedAt(Track3 + 100); };
    // The digit-row jumps are absolute: 10 minutes are 600 * 75 = 45000 sectors. 50:00 is 225000,
    // still before the lead-out at 226350, but 60:00 would be 270000, so '^' leaves the drive
    // alone. The relative keys add to the paused 4500: '*' adds 302 seconds, 22650 sectors, and
    // gives 27150. Ctrl+Left and Ctrl+Right move by the seek time, 5 seconds until '|' makes it
    // 10.
    const CdKeyCase cases[] = {
        {"'.' plays the next track",
         inTrack3,
         {Char('.')},
         [] { ExpectPlaying(Track4, Track4 + 4500); }},
        {"',' plays the previous track",
         inTrack3,
         {Char(',')},
         [] { ExpectPlaying(Track2, Track2 + 4500); }},
        {"',' on track 1 does nothing", AtOneMinute, {Char(',')}, ExpectUntouched},
        {"'.' on track 12 does nothing",
         [] { PausedAt(LeadOut - 750); },
         {Char('.')},
         [] { EXPECT_EQ(SimCdDrive('D').position, LeadOut - 750); }},
        {"'!' jumps to HSG 10:00", AtOneMinute, {Char('!')}, [] { ExpectPlaying(45000, LeadOut); }},
        {"'@' to 20:00", AtOneMinute, {Char('@')}, [] { ExpectPlaying(90000, LeadOut); }},
        {"'#' to 30:00", AtOneMinute, {Char('#')}, [] { ExpectPlaying(135000, LeadOut); }},
        {"'$' to 40:00", AtOneMinute, {Char('$')}, [] { ExpectPlaying(180000, LeadOut); }},
        {"'%' to 50:00: the disc lasts 50:20",
         AtOneMinute,
         {Char('%')},
         [] { ExpectPlaying(225000, LeadOut); }},
        {"'^' needs more than 60 minutes", AtOneMinute, {Char('^')}, ExpectUntouched},
        {"'&' too", AtOneMinute, {Char('&')}, ExpectUntouched},
        {"'*' goes 5 minutes and 2 seconds on",
         AtOneMinute,
         {Char('*')},
         [] { ExpectPlaying(27150, LeadOut); }},
        {"'(' 2 minutes", AtOneMinute, {Char('(')}, [] { ExpectPlaying(13650, LeadOut); }},
        {"')' 1 minute", AtOneMinute, {Char(')')}, [] { ExpectPlaying(9150, LeadOut); }},
        {"'_' plays from a whole minute",
         AtOneMinute,
         {Char('_')},
         [] {
             CdDriveState d = SimCdDrive('D');
             EXPECT_EQ(d.audio, CdAudio::Playing);
             // The minute itself is left open. The remainder by 4500 sectors shows that play began
             // on a whole minute, and the next bound keeps that minute below 50, before the
             // lead-out.
             EXPECT_LT(d.position % 4500, 75u);
             EXPECT_LT(d.position, 50u * 4500);
             EXPECT_EQ(d.end, LeadOut);
         }},
        {"Ctrl+Left goes the seek time back",
         AtOneMinute,
         {CtrlLeft},
         [] { ExpectPlaying(55 * 75, LeadOut); }},
        {"Ctrl+Right goes it forward",
         AtOneMinute,
         {CtrlRight},
         [] { ExpectPlaying(65 * 75, LeadOut); }},
        {"Ctrl+Left after '|' goes 10 seconds back",
         AtOneMinute,
         {Char('|'), CtrlLeft},
         [] { ExpectPlaying(50 * 75, LeadOut); }},
    };
    for (const CdKeyCase& c : cases)
        RunCase(c);
}

TEST(CdLayout, SeekTimeKeysShowTheirBoxForAMoment) {
    // The left column depends on the key: 48 for the two that shorten the time, 51 for the two
    // that lengthen it. The text starts two columns further in.
    const struct {
        uint16_t key;
        int left;
        const char* shown;
        uint8_t seekTime;
    } cases[] = {{Char('<'), 48, "   4 sec", 4},
                 {Char('>'), 51, "   6 sec", 6},
                 {Char('\\'), 48, "   3 sec", 3},
                 {Char('|'), 51, "  10 sec", 10}};
    // Each run starts from a seek time of 5 seconds, so '<' ends at 4 and '>' at 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ScriptedRun script;
        // The box waits for a key itself, so the first check sees it up.
        script.Prepare(AtOneMinute)
            .Key(c.key)
            .Then([&] {
                EXPECT_TRUE(TextAt(c.left + 2, 7, " Seek Time "));
                EXPECT_TRUE(TextAt(c.left + 2, 8, c.shown));
                // Attribute 0x1F is bright white on blue.
                EXPECT_EQ(SimCellAttr(c.left + 2, 8), 0x1F);
            })
            .Idle(400)
            .Then([&] {
                // By now the idle time has passed and the box has closed by itself, with the new
                // seek time kept.
                EXPECT_EQ(cdPlayer.seekTime, c.seekTime);
                // The whole row is searched, because the box stands in different columns for
                // different keys.
                EXPECT_EQ(SimRowText(7, 1, 80).find("Seek Time"), std::string::npos);
                EXPECT_TRUE(InfoWindowDrawn()) << "what the box covered is back";
                // Changing the seek time must not move the disc; it matters only to a later seek.
                ExpectUntouched();
            })
            .Key(Esc);
        EXPECT_EQ(script.Run(), 0);
    }
}

TEST(CdLayout, AbRepeatKeysAndTheirWindow) {
    // Disk time 1:10 is sector 70 * 75 - 150 = 5100, which is 68 seconds on the HSG scale. The two
    // points use different scales, so the same position is stored as 68 for A and as 70 for B.
    auto atOneTen = [] { PausedAt(DiskTime(1, 10)); };
    const CdKeyCase cases[] = {
        {"Ctrl+A takes A on the HSG scale",
         atOneTen,
         {CtrlA},
         [] {
             EXPECT_EQ(cdPlayer.abPointA, 68);
             // Setting a point does not open the window; Backspace does that.
             EXPECT_FALSE(cdPlayer.abRepeatWindowShown);
         }},
        {"Ctrl+B takes B on the disk scale",
         atOneTen,
         {CtrlB},
         [] { EXPECT_EQ(cdPlayer.abPointB, 70); }},
        {"Backspace opens the window; B runs to the disc's end",
         atOneTen,
         {CtrlA, Backspace},
         [] {
             EXPECT_TRUE(cdPlayer.abRepeatWindowShown);
             EXPECT_TRUE(TextAt(12, 7, " A-B Repeat ON "));
             EXPECT_TRUE(TextAt(12, 8, "         A: - B:"));
             // The window shows both points as disk time, so the stored A of 68 gets 2 seconds
             // added and reads 1:10. B was not set and reads as the disc's end.
             EXPECT_TRUE(TextAt(17, 9, "  1:10 - 50:20 "));
             EXPECT_FALSE(TextAt(8, 8, "Stereo Mode:")) << "the panel's left half is covered";
         }},
        {"Ctrl+Backspace is repeat-all",
         atOneTen,
         {CtrlA, CtrlB, CtrlBackspace},
         [] {
             // Repeat-all replaces both points taken before. A becomes 0 and is shown as 0:02, and
             // B becomes 3020 seconds, 50:20.
             EXPECT_EQ(cdPlayer.abPointA, 0);
             EXPECT_EQ(cdPlayer.abPointB, 3020);
             EXPECT_TRUE(TextAt(17, 9, "  0: 2 - 50:20 "));
         }},
        {"Backspace twice closes it and keeps the points",
         atOneTen,
         {CtrlA, CtrlB, Backspace, Backspace},
         [] {
             EXPECT_FALSE(cdPlayer.abRepeatWindowShown);
             // Closing the window leaves the points, so opening it again can use them.
             EXPECT_EQ(cdPlayer.abPointA, 68);
             EXPECT_EQ(cdPlayer.abPointB, 70);
             EXPECT_TRUE(TextAt(8, 8, "Stereo Mode:"));
         }},
    };
    for (const CdKeyCase& c : cases)
        RunCase(c);
}

TEST(CdLayout, DriveKeysStepThroughTheDrives) {
    // These cases need no position, so they start from the power-on state. With two drives, PgUp
    // and PgDn both lead from D to E, one by stepping and the other by wrapping round.
    const CdKeyCase cases[] = {
        {"Ctrl+PgUp to the empty drive E",
         nullptr,
         {CtrlPgUp},
         [] {
             // The index counts the drives found, while the drive number counts letters from A as
             // 0, so E is 4.
             EXPECT_EQ(mscdex.currentCdDrive, 1);
             EXPECT_EQ(mscdex.cdDriveNumber, 4);
             EXPECT_TRUE(TextAt(45, 8, "E:"));
             EXPECT_TRUE(TextAt(64, 10, " NoCD "));
         },
         "DE"},
        {"Ctrl+PgUp twice wraps to D",
         nullptr,
         {CtrlPgUp, CtrlPgUp},
         [] {
             EXPECT_EQ(mscdex.currentCdDrive, 0);
             EXPECT_TRUE(TextAt(45, 8, "D:"));
             EXPECT_TRUE(TextAt(64, 10, " 50:20 "));
         },
         "DE"},
        {"Ctrl+PgDn from D goes to E",
         nullptr,
         {CtrlPgDn},
         [] { EXPECT_TRUE(TextAt(45, 8, "E:")); },
         "DE"},
        {"one drive stays",
         nullptr,
         {CtrlPgDn, CtrlPgUp},
         [] {
             // With a single drive the step wraps onto the same entry in both directions.
             EXPECT_EQ(mscdex.currentCdDrive, 0);
             EXPECT_TRUE(TextAt(45, 8, "D:"));
         },
         "D"},
    };
    for (const CdKeyCase& c : cases)
        RunCase(c);
}

TEST(CdLayout, TheInfoWindowStandsInTheLayoutFromTheStart) {
    ScriptedRun script;
    script
        .Then([] {
            EXPECT_TRUE(cdPlayer.cdInfoWindowShown);
            EXPECT_TRUE(InfoWindowDrawn());
            EXPECT_TRUE(TextAt(67, 7, " 12 "));
            EXPECT_TRUE(TextAt(45, 8, "D:"));
            EXPECT_TRUE(TextAt(45, 10, " Ctrl+Q Offs "));
            EXPECT_TRUE(TextAt(64, 10, " 50:20 "));
            EXPECT_TRUE(TextAt(47, 8, " Track:   1   0: 0.00 "));
            // The drive stands at sector 0, and disk time runs 2 seconds ahead of the track time.
            EXPECT_TRUE(TextAt(47, 9, " Disk Time:   0: 2.00 "));
            EXPECT_EQ(SimCellAttr(47, 8), 0x0A);
            // The panel: the left half with the drive, the right half under
            // the window.
            EXPECT_TRUE(TextAt(8, 7, "CDROM:      Found v2.21"));
            // 0xBA is the double vertical line of the PC character set, here the window's left
            // border.
            EXPECT_EQ(SimCellChar(43, 8), 0xBA);
            EXPECT_FALSE(TextAt(43, 7, "Input Filter:"));
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
    EXPECT_EQ(SimHeapBlocks(), 0u);
}

TEST(CdLayout, QTogglesTheWindowAndThePanelFollows) {
    ScriptedRun script;
    // The lambdas capture this by reference and run inside script.Run(), so it must live until the
    // run is over.
    size_t blocks = 0;
    // Taken with the window open, so the count includes its block.
    script.Then([&] { blocks = SimHeapBlocks(); })
        .Key(Char('q'))
        .Then([&] {
            EXPECT_FALSE(cdPlayer.cdInfoWindowShown);
            EXPECT_FALSE(InfoWindowDrawn());
            EXPECT_TRUE(TextAt(43, 7, "Input Filter:"));
            EXPECT_TRUE(TextAt(43, 8, "ADC Source:"));
            EXPECT_TRUE(TextAt(43, 10, "Reset Regstr:"));
            // The open window holds one heap block. Closing must free it, and the check after
            // Ctrl+Q expects the count to be back where it began.
            EXPECT_EQ(SimHeapBlocks(), blocks - 1);
        })
        .Key(CtrlQ)
        .Then([&] {
            EXPECT_TRUE(cdPlayer.cdInfoWindowShown);
            EXPECT_TRUE(InfoWindowDrawn());
            EXPECT_TRUE(TextAt(47, 9, " Disk Time:   0: 2.00 "));
            EXPECT_EQ(SimHeapBlocks(), blocks);
        })
        .Key(Char('Q'))
        .Then([&] { EXPECT_FALSE(cdPlayer.cdInfoWindowShown); })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

// The seconds of a live row ("...  2: 5.40 ") as hundredths.
int Hundredths(int row) {
    // Characters 0 and 1 are the minutes, character 2 the colon, and the rest the seconds. " 2:
    // 5.40" gives 2 * 6000 + 540 = 12540. The added 0.5 guards against a product that lands just
    // below a whole number.
    std::string text = SimRowText(row, 60, 67); // " 2: 5.40"
    return std::atoi(text.substr(0, 2).c_str()) * 6000 +
           static_cast<int>(std::atof(text.substr(3).c_str()) * 100 + 0.5);
}

TEST(CdLayout, LiveRowsFollowThePlayAcrossIdlePasses) {
    ScriptedRun script;
    // Track 3, 2:05 and 30 frames in: disk time 9:46.40.
    script.Prepare([] { PausedAt(Track3 + 125 * 75 + 30); })
        .Then([] {
            // 30 frames are 30 / 75 = 0.40 seconds. The sector is 34425 + 9375 + 30 = 43830; with
            // 150 added and divided by 75 that is 586.4 seconds, or 9:46.40.
            EXPECT_TRUE(TextAt(47, 8, " Track:   3   2: 5.40 "));
            EXPECT_TRUE(TextAt(47, 9, " Disk Time:   9:46.40 "));
        })
        .Key(CtrlR)
        .Idle(3000)
        .Then([] {
            // About three seconds on; both rows from the same reading.
            int track = Hundredths(8), disk = Hundredths(9);
            // 12540 is the starting 2:05.40 in hundredths. Three seconds of play add 300, and the
            // upper bound allows one second more.
            EXPECT_GE(track, 12540 + 300);
            EXPECT_LT(track, 12540 + 400);
            // The difference is fixed at 461 seconds, the disk time at which track 3 starts. Rows
            // drawn from two separate readings could be some frames apart.
            EXPECT_EQ(disk - track, 58640 - 12540);
            EXPECT_TRUE(TextAt(47, 8, " Track:   3   2:"));
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(CdLayout, LiveRowsMarkThePauseBeforeATrack) {
    ScriptedRun script;
    // Index 0, and the time still to go to the start of track 4.
    script.Prepare([] { PausedAt(Track4Pause + 40); })
        .Then([] {
            // 40 of the 150 pause sectors are over, so 110 remain: 110 / 75 = 1.47 seconds. The
            // asterisk marks the pause, and the time counts down to the track.
            EXPECT_TRUE(TextAt(47, 8, " Track:   4 * 0: 1.47 "));
            // Disk time still counts up: (57865 + 150) / 75 = 773.53 seconds.
            EXPECT_TRUE(TextAt(47, 9, " Disk Time:  12:53.53 "));
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(CdLayout, AbRepeatIsEnforcedFromTheIdlePass) {
    ScriptedRun script;
    // A is taken at 1:10 and B at 1:40, each with the drive paused there. The drive then plays
    // from 38 sectors before B, about half a second, so B is still ahead when the window opens and
    // is passed during the idle time.
    script.Prepare([] { PausedAt(DiskTime(1, 10)); })
        .Key(CtrlA)
        .Then([] { PausedAt(DiskTime(1, 40)); })
        .Key(CtrlB)
        .Then([] { DriveAt(DiskTime(1, 39) + 37, CdAudio::Playing); })
        .Key(Backspace)
        .Then([] {
            EXPECT_TRUE(TextAt(17, 9, "  1:10 -  1:40 "));
            // The colour after the key press differs from that of the idle loop, which lets the
            // later check see that the idle pass redrew the row.
            EXPECT_EQ(SimCellAttr(20, 9), 0x7F);
            EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Playing);
            EXPECT_LT(SimCdDrive('D').position, DiskTime(1, 40));
        })
        .Idle(1000)
        .Then([] {
            // B was reached in an idle pass: back to disk time 1:10 (HSG 1:08).
            CdDriveState d = SimCdDrive('D');
            EXPECT_EQ(d.audio, CdAudio::Playing);
            EXPECT_GE(d.position, 68u * 75);
            EXPECT_LT(d.position, 68u * 75 + 75);
            // Play is started up to the lead-out, not up to B, so stopping at B is left to the
            // idle pass.
            EXPECT_EQ(d.end, LeadOut);
            EXPECT_EQ(SimCellAttr(20, 9), 0x0A) << "redrawn in the idle loop's colour";
            EXPECT_TRUE(TextAt(17, 9, "  1:10 -  1:40 "));
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(CdLayout, RepeatAllStartsAgainWhenTheDiscEnds) {
    ScriptedRun script;
    // Repeat-all puts A at 0. The drive then starts 30 sectors, 0.4 seconds, before the lead-out,
    // so the disc ends early in the idle second.
    script.Key(CtrlBackspace)
        .Then([] { DriveAt(LeadOut - 30, CdAudio::Playing); })
        .Idle(1000)
        .Then([] {
            CdDriveState d = SimCdDrive('D');
            EXPECT_EQ(d.audio, CdAudio::Playing);
            // About 0.6 seconds of the idle time are left after the restart, fewer than 75
            // sectors.
            EXPECT_LT(d.position, 75u);
            EXPECT_EQ(d.end, LeadOut);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

TEST(CdLayout, RebuildingTheLayoutReopensTheCdWindows) {
    ScriptedRun script;
    size_t blocks = 0;
    script.Prepare([] { PausedAt(DiskTime(1, 10)); })
        .Keys({CtrlA, Backspace})
        .Then([&] { blocks = SimHeapBlocks(); })
        .Key(AltR)
        .Then([&] {
            EXPECT_TRUE(InfoWindowDrawn());
            EXPECT_TRUE(TextAt(12, 7, " A-B Repeat ON "));
            EXPECT_TRUE(TextAt(17, 9, "  1:10 - 50:20 "));
            // An equal count means that the rebuild freed the blocks of the old windows before or
            // after opening the new ones.
            EXPECT_EQ(SimHeapBlocks(), blocks);
            EXPECT_EQ(cdPlayer.abPointA, 68);
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
    EXPECT_EQ(SimHeapBlocks(), 0u);
    // Checked after the program has ended, so this is the screen it leaves behind.
    EXPECT_TRUE(TextAt(1, 4, " Current volume setting:"));
}

TEST(CdLayout, OnATallScreenTheCdWindowsCloseBeforeAndAfterTheKeyPage) {
    MachineConfig config;
    // With 50 rows the key page fits below the panel, at row 27, and stands there together with
    // both CD windows.
    config.textRows = 50;
    ScriptedRun script(config);
    script.Key(Backspace)
        .Then([] {
            EXPECT_TRUE(InfoWindowDrawn());
            EXPECT_TRUE(TextAt(12, 7, " A-B Repeat ON "));
            EXPECT_TRUE(TextAt(7, 27, "\xC9\xCD Control Keys: "));
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
    EXPECT_EQ(SimHeapBlocks(), 0u);
    EXPECT_TRUE(TextAt(1, 4, " Current volume setting:"));
}

TEST(CdLayout, MixerKeysStillActBesideTheCdWindows) {
    ScriptedRun script;
    script
        .Prepare([] {
            // The two halves of 0x39 are separate levels: Up raises 3 to 4 and 9 to A, which gives
            // 0x4A.
            SimSetMixerRegister(0x28, 0x39);
            SimSetMixerRegister(0x0E, 0x00);
            AtOneMinute();
        })
        .Keys({Up, Char('m'), Char('A'), Char('2'), Delete, F3})
        .Then([] {
            EXPECT_EQ(SimMixerRegister(0x28), 0x4A);
            EXPECT_EQ(SimMixerRegister(0x0E), 0x02);
            EXPECT_EQ(SimMixerRegister(0x2E), 0x00);
            // Only bits 1 and 2 are compared; the register's other bits may have any value.
            EXPECT_EQ(SimMixerRegister(0x0C) & 0x06, 0x02);
            EXPECT_TRUE(TextAt(8, 8, "Stereo Mode:      ON [M]"));
            EXPECT_TRUE(InfoWindowDrawn());
            // The drive was paused at 1:02 beforehand, so a mixer key that also reached the CD
            // player would show here.
            ExpectUntouched();
        })
        .Key(Esc);
    EXPECT_EQ(script.Run(), 0);
}

} // namespace
