// The CD player's keys and operations on the simulated drive.
#include "mixer/cd/cd_player.h"

#include "console/random.h"
#include "host/files/cd_image.h"
#include "host/sim/cd_disc.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/heap.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "mixer/cd/ab_repeat.h"
#include "mixer/cd/cd_info_window.h"
#include "tests/scripted/cd_test_machine.h"

namespace {

// Virtual time runs in microseconds; at 75 sectors a second, three of these move a playing drive
// by 225 sectors.
const uint64_t Second = 1000000;

// A one-track disc whose volume size is the given number of sectors.
CdDisc DiscOfVolume(uint32_t volume) {
    // The disc is described by its lead-out in HSG sectors, which is 150 less than the volume size
    // the driver reports: 226500 becomes 226350.
    return CdDisc{{{0, 0, false}}, volume - 150};
}

class CdPlayerTest : public CdMachine {
  protected:
    void StartWithVolume(uint32_t volume) {
        MachineConfig config;
        config.cdDiscs = {DiscOfVolume(volume)};
        Start(config);
    }
    // Reads the Q-channel at disk time m:s (HSG m:s - 2).
    void ReadAt(uint32_t minutes, uint32_t seconds) {
        // Disk time runs two seconds ahead of HSG, so 1:00 becomes 4500 - 150 = 4350. The
        // arithmetic is unsigned, so the time must be 0:02 or later.
        PlayAt((minutes * 60 + seconds) * 75 - 150);
        ReadQChannel();
        // Drops the Q-channel request made here, so that the next check sees just what the key
        // under test sends.
        SentRequests().clear();
    }
    uint32_t HsgSecondsPlaying() {
        EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Playing);
        // Whole seconds in HSG, without the two seconds of disk time; odd frames are cut off by
        // the division.
        return SimCdDrive('D').position / 75;
    }
};

TEST_F(CdPlayerTest, PlayOpensTheInfoWindowAndPlaysAMinuteOfTrackOne) {
    for (char key : {'P', '\x10'}) {
        Start();
        CdKey(key);
        // In order: close the tray, read the disk info, then the disk info and volume size for the
        // info window, then look up the track's start and play it.
        EXPECT_EQ(Sent(), "0C:05 03:0A 03:0A 03:08 03:0B 84");
        EXPECT_TRUE(cdPlayer.cdInfoWindowShown);
        EXPECT_EQ(SimRowText(7, 45, 60), " CD Audio Info: ");
        EXPECT_EQ(SimCdDrive('D').position, 0u);
        // One minute is 60 * 75 = 4500 sectors, counted from the start of the track.
        EXPECT_EQ(SimCdDrive('D').end, 4500u);
    }
    // Again while open: redrawn, not opened twice.
    size_t blocks = SimHeapBlocks();
    // A second open would allocate again and lose the first block, so the count of heap blocks
    // must stay as it was.
    CdKey('P');
    EXPECT_EQ(SimHeapBlocks(), blocks);
    EXPECT_TRUE(cdPlayer.cdInfoWindowShown);
}

TEST_F(CdPlayerTest, AltPPlaysTrackTwo) {
    CdScanKey(0x19);
    // Track 2 starts at disk time 4:09.00, which is 249 * 75 - 150 = 18525 in HSG.
    EXPECT_EQ(SimCdDrive('D').position, 18525u);
    EXPECT_TRUE(cdPlayer.cdInfoWindowShown);
}

TEST_F(CdPlayerTest, PlayClosesAnOpenTray) {
    EjectDisk();
    CdKey('P');
    EXPECT_FALSE(SimCdDrive('D').trayOpen);
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Playing);
    EXPECT_EQ(SimRowText(10, 64, 70), " 50:20 ");
}

TEST_F(CdPlayerTest, StopAndResume) {
    CdKey('P');
    SimAdvance(3 * Second);
    CdKey('\x13');
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Paused);
    SimAdvance(3 * Second);
    CdKey('\x12');
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Playing);
    // Three seconds of play are 225 sectors; the three seconds spent paused add nothing, and the
    // resume goes on from the same sector.
    EXPECT_EQ(SimCdDrive('D').position, 225u);
}

// These keys work from the stored reading and do not ask for a new one, as no 03:0C goes out. With
// no reading the track counts as 0, so '.' leads to track 1 and ',' has nowhere to go. In a pause
// the reading already names the coming track, so '.' before track 4 leads to track 5.
TEST_F(CdPlayerTest, PreviousAndNextTrackFollowTheLastReading) {
    const struct {
        const char* what;
        uint32_t readAt; // HSG sector of the reading; none when ~0
        char key;
        const char* sent;
        uint32_t playsFrom;
    } cases[] = {
        {"',' on track 1", 100, ',', "", 0},
        {"',' on track 3", 34425 + 100, ',', "03:0B 84", 18525},
        {"',' with no reading", ~0u, ',', "", 0},
        {"'.' on track 12", 210375 + 10, '.', "", 0},
        {"'.' on track 3", 34425 + 100, '.', "03:0B 84", 57975},
        {"'.' with no reading", ~0u, '.', "03:0B 84", 0},
        {"'.' in the pause before track 4", 57900, '.', "03:0B 84", 79725},
    };
    for (const auto& c : cases) {
        Start();
        if (c.readAt != ~0u) {
            PlayAt(c.readAt);
            ReadQChannel();
            // A single stop only pauses the drive, so a second one follows. The stored reading
            // outlives both.
            StopAudio();
            StopAudio();
        }
        SentRequests().clear();
        CdKey(c.key);
        EXPECT_EQ(Sent(), c.sent) << c.what;
        // An empty string stands for a refused key, and then there is no new play whose range
        // could be checked.
        if (c.sent[0] != 0) {
            EXPECT_EQ(SimCdDrive('D').position, c.playsFrom) << c.what;
            EXPECT_EQ(SimCdDrive('D').end, c.playsFrom + 4500) << c.what;
        }
    }
}

// Disc lengths are volume sizes, in disk time; the play starts at HSG n:00,
// disk time n:02.
TEST_F(CdPlayerTest, SeekToMinuteNeedsALongerDisc) {
    // The first volume size decides whether the disc is longer than the wanted minute. The second
    // belongs to the play itself, which works out from it how many sectors are left.
    const char* const Plays = "03:08 85 03:08 84";
    const char* const Refused = "03:08";
    const struct {
        const char* what;
        uint32_t volume;
        char key;
        const char* sent;
        uint32_t hsgSeconds; // where it plays from
    } cases[] = {
        {"29 minutes, Shift+3", 29 * 4500, '#', Refused, 0},
        {"exactly 30 minutes, Shift+3", 30 * 4500, '#', Refused, 0},
        // Longer than 30 minutes, but 30:02 lies past the end: the stop
        // goes out, the play does not.
        {"a sector over 30 minutes, Shift+3", 30 * 4500 + 1, '#', "03:08 85 03:08", 0},
        {"a sector past 30:02, Shift+3", 30 * 4500 + 151, '#', Plays, 1800},
        {"31 minutes, Shift+3", 31 * 4500, '#', Plays, 1800},
        {"50:20, Shift+1", 226500, '!', Plays, 600},
        {"50:20, Shift+5", 226500, '%', Plays, 3000},
        {"50:20, Shift+6", 226500, '^', Refused, 0},
        {"exactly 70 minutes, Shift+7", 70 * 4500, '&', Refused, 0},
        {"80 minutes, Shift+7", 80 * 4500, '&', Plays, 4200},
        {"80 minutes, Shift+6", 80 * 4500, '^', Plays, 3600},
        {"80 minutes, Shift+4", 80 * 4500, '$', Plays, 2400},
        {"80 minutes, Shift+2", 80 * 4500, '@', Plays, 1200},
    };
    for (const auto& c : cases) {
        StartWithVolume(c.volume);
        CdKey(c.key);
        EXPECT_EQ(Sent(), c.sent) << c.what;
        // This compares pointers, not text, so a row that is expected to play must use the Plays
        // constant itself; a literal with the same characters could land in the other branch.
        if (c.sent == Plays) {
            EXPECT_EQ(HsgSecondsPlaying(), c.hsgSeconds) << c.what;
            ReadQChannel();
            // The minute is used as an HSG time, so the reading after it shows the same minute
            // with the two seconds of disk time added.
            EXPECT_EQ(mscdex.cdPosition.diskMinute, c.hsgSeconds / 60) << c.what;
            EXPECT_EQ(mscdex.cdPosition.diskSecond, 2) << c.what << ": shown as n:02";
        } else {
            EXPECT_NE(SimCdDrive('D').audio, CdAudio::Playing) << c.what;
        }
    }
}

TEST_F(CdPlayerTest, SeekToMinuteWithTheTrayOpenPlaysNothing) {
    EjectDisk();
    // Without this the eject request would stand in front of the volume size in the check below.
    SentRequests().clear();
    CdKey('!');
    EXPECT_NE(SimCdDrive('D').audio, CdAudio::Playing);
    EXPECT_EQ(Sent(), "03:08"); // the volume size fails: no stop, no play
}

// ')' adds one minute, '(' two and '*' five to the disk time just read. The sum is then played as
// an HSG time, so it lands two seconds further on: 73:10 leads to 74:10 in HSG, disk time 74:12.
// Here the end of the disc is checked before the stop goes out, so a refused key leaves the music
// playing.
TEST_F(CdPlayerTest, SeekForwardByWholeMinutes) {
    const struct {
        uint32_t volume;
        uint32_t minute, second; // disk time of the reading
        char key;
        bool plays;
        uint32_t hsgSeconds;
    } cases[] = {
        {335250, 74, 10, ')', false, 0},           // 75:12 lies past 74:30
        {335250, 73, 10, ')', true, 74 * 60 + 10}, // to disk time 74:12
        {335250, 73, 28, ')', false, 0},           // 74:30 exactly: not before the end
        {226500, 1, 0, '(', true, 3 * 60},         {226500, 1, 30, '*', true, 6 * 60 + 30},
    };
    for (const auto& c : cases) {
        StartWithVolume(c.volume);
        ReadAt(c.minute, c.second);
        CdKey(c.key);
        EXPECT_EQ(Sent(), c.plays ? "03:0C 03:08 85 03:08 84" : "03:0C 03:08") << c.key;
        if (c.plays) {
            EXPECT_EQ(HsgSecondsPlaying(), c.hsgSeconds) << c.key;
        }
    }
}

TEST_F(CdPlayerTest, RandomMinuteIsAWholeMinuteOnTheDisc) {
    // A fixed seed gives the same twenty minutes in each run.
    SetRandomSeed(77);
    for (int i = 0; i < 20; ++i) {
        CdKey('_');
        // The stop goes out before the length is known. One volume size serves the choice of the
        // minute and the other the play.
        EXPECT_EQ(Sent(), "85 03:08 03:08 84");
        uint32_t position = SimCdDrive('D').position;
        EXPECT_EQ(position % 4500, 0u);
        // The disc is 50:20 long, so the minutes 0 to 49 can be chosen.
        EXPECT_LT(position / 4500, 50u);
    }
    MachineConfig config;
    config.cdDiscs.clear();
    Start(config);
    CdKey('_');
    EXPECT_EQ(Sent(), "85 03:08 03:08") << "no disc: nothing to play, so no play request";
}

// The target is the disk time read, less two seconds to make it HSG, minus or plus seekTime. At
// 1:00 with 5 seconds that is 58 - 5 = 53 back and 58 + 5 = 63 forward. At 0:07 the way back ends
// exactly at 0 and still plays, while 0:04 would fall below it. Forward from 50:15 gives HSG
// 50:18, the lead-out, where nothing is left to play.
TEST_F(CdPlayerTest, ReviewAndCueBySeekTime) {
    const struct {
        uint8_t seekTime;
        uint32_t minute, second;
        uint8_t scan;
        bool plays;
        uint32_t hsgSeconds;
    } cases[] = {
        {5, 0, 4, 0x73, false, 0},
        {5, 1, 0, 0x73, true, 53},
        {60, 3, 0, 0x73, true, 118},
        {5, 0, 7, 0x73, true, 0},
        {5, 1, 0, 0x74, true, 63},
        {5, 50, 15, 0x74, false, 0},
        {5, 50, 14, 0x74, true, 50 * 60 + 17},
    };
    for (const auto& c : cases) {
        Start();
        cdPlayer.seekTime = c.seekTime;
        ReadAt(c.minute, c.second);
        // With the drive no longer playing, a Playing state after the key can come only from the
        // key itself; the position to seek from is already stored.
        StopAudio();
        SentRequests().clear();
        CdScanKey(c.scan);
        EXPECT_EQ(SimCdDrive('D').audio == CdAudio::Playing, c.plays)
            << int(c.scan) << " at " << c.minute << ":" << c.second;
        if (c.plays) {
            EXPECT_EQ(HsgSecondsPlaying(), c.hsgSeconds);
        }
    }
}

TEST_F(CdPlayerTest, ReviewAndCueDiscardWaitingKeys) {
    for (int scan : {0x73, 0x74}) {
        Start();
        ReadAt(2, 0);
        // A waiting repeat of the seek key and an unrelated Enter must both go, so that held keys
        // do not pile up into further seeks.
        SimTypeKey(0x7300);
        SimTypeKey(0x1C0D);
        CdScanKey(static_cast<uint8_t>(scan));
        EXPECT_EQ(SimKeysWaiting(), 0u);
        EXPECT_FALSE(KeyPressed());
    }
}

struct Capture {
    std::string title, text;
    uint8_t attribute = 0;
    bool seen = false;
};
// CaptureDoorBox is a plain function without a context of its own, so it leaves its result here;
// the test clears it before each key.
Capture captured;

// The door box as it stands while the tray request runs.
void CaptureDoorBox(const SentRequest& r) {
    // Byte 2 of a packet is its command. Both tray movements use 0Ch, and the reads that follow
    // them must not overwrite the picture.
    if (r.packet[2] != 0x0C)
        return;
    captured = Capture{SimRowText(8, 29, 43), SimRowText(9, 29, 47), SimCellAttr(40, 9), true};
}

TEST_F(CdPlayerTest, DoorBoxesStayUpWhileTheTrayMoves) {
    std::string before = SimRowText(9, 20, 60);
    DuringRequest() = CaptureDoorBox;
    EjectDisk();
    SentRequests().clear();
    // The hook was already in place for the EjectDisk above, so whatever that left behind is
    // thrown away before the key is tried.
    captured = Capture{};
    CdKey('\x0C');
    EXPECT_TRUE(captured.seen);
    EXPECT_EQ(captured.title, " Closing Door: ");
    EXPECT_EQ(captured.text, "     Please Wait...");
    EXPECT_EQ(captured.attribute, 0x5B);
    EXPECT_FALSE(SimCdDrive('D').trayOpen);
    EXPECT_TRUE(cdPlayer.cdInfoWindowShown);
    EXPECT_EQ(Sent(), "0C:05 03:0A 03:0A 03:08");
    // The info window is open now and begins at column 43, so only the 23 columns to its left can
    // be compared with the earlier row.
    EXPECT_EQ(SimRowText(9, 20, 42), before.substr(0, 23)) << "the box is gone";

    captured = Capture{};
    CdKey('\x0F');
    EXPECT_EQ(captured.title, " Opening Door: ");
    EXPECT_EQ(captured.text, "     Please Wait...");
    EXPECT_EQ(captured.attribute, 0x5A);
    EXPECT_TRUE(SimCdDrive('D').trayOpen);
    EXPECT_FALSE(cdPlayer.cdInfoWindowShown);
    EXPECT_EQ(SimRowText(9, 20, 60), before) << "box and info window gone";
}

TEST_F(CdPlayerTest, QTogglesTheInfoWindow) {
    std::string before = SimRowText(8, 40, 75);
    for (char key : {'Q', '\x11'}) {
        CdKey(key);
        EXPECT_TRUE(cdPlayer.cdInfoWindowShown);
        EXPECT_EQ(SimRowText(7, 45, 60), " CD Audio Info: ");
        CdKey(key);
        EXPECT_FALSE(cdPlayer.cdInfoWindowShown);
        EXPECT_EQ(SimRowText(8, 40, 75), before);
    }
    // Each close must give back what its open allocated; after two rounds no block may be left.
    EXPECT_EQ(SimHeapBlocks(), 0u);
}

TEST_F(CdPlayerTest, WithoutMscdexQStillOpensTheWindow) {
    MachineConfig config;
    config.mscdexPresent = false;
    Start(config);
    CdKey('Q');
    EXPECT_EQ(SimRowText(10, 64, 69), " NoCD ");
    EXPECT_EQ(SimRowText(8, 45, 46), "A:");
    for (char key : {'P', ',', '.', '!', ')', '_'})
        CdKey(key);
    // The keys still run their course, but with no driver behind INT 2Fh none of their requests
    // reaches a drive.
    EXPECT_TRUE(SentRequests().empty());
}

TEST_F(CdPlayerTest, DriveSelectionWrapsAmongTheDrives) {
    MachineConfig config;
    config.cdDrives = "DEF";
    // One disc for each drive letter, in order: the default one in D, none in E, and 9000 sectors
    // or 2:00 in F.
    config.cdDiscs = {SimDefaultAudioDisc(), CdDisc{}, DiscOfVolume(9000)};
    Start(config);
    const struct {
        uint8_t scan;
        uint8_t index, drive;
    } steps[] = {{0x84, 1, 4}, {0x84, 2, 5}, {0x84, 0, 3},
                 {0x76, 2, 5}, {0x76, 1, 4}, {0x76, 0, 3}};
    for (const auto& s : steps) {
        CdScanKey(s.scan);
        EXPECT_EQ(mscdex.currentCdDrive, s.index);
        EXPECT_EQ(mscdex.cdDriveNumber, s.drive);
        EXPECT_EQ(Sent(), "03:0A") << "the window is not shown: only the disk info";
    }
    CdKey('Q');
    CdScanKey(0x84);
    EXPECT_EQ(SimRowText(8, 45, 46), "E:");
    EXPECT_EQ(SimRowText(10, 64, 69), " NoCD ");
    CdScanKey(0x84);
    EXPECT_EQ(SimRowText(8, 45, 46), "F:");
    EXPECT_EQ(SimRowText(10, 64, 70), "  2: 0 ");
    EXPECT_EQ(mscdex.lastTrack, 1);
}

TEST_F(CdPlayerTest, SingleDriveSelectionStays) {
    CdScanKey(0x84);
    EXPECT_EQ(mscdex.currentCdDrive, 0);
    CdScanKey(0x76);
    EXPECT_EQ(mscdex.currentCdDrive, 0);
    EXPECT_EQ(mscdex.cdDriveNumber, 3);
}

TEST_F(CdPlayerTest, OtherKeysSendNoCdRequest) {
    // Among these are the unshifted '1' and '9', whose shifted forms do seek, and below them scan
    // codes right next to those of the drive and seek keys.
    for (char key : {'A', 'M', '1', '+', '-', '\x1B', '\r', '\0', ' ', 'Y', '9'})
        CdKey(key);
    for (int scan : {0x48, 0x50, 0x21, 0x77, 0x75, 0x85, 0x1E})
        CdScanKey(static_cast<uint8_t>(scan));
    EXPECT_TRUE(SentRequests().empty());
    EXPECT_FALSE(cdPlayer.cdInfoWindowShown);
    EXPECT_FALSE(cdPlayer.abRepeatWindowShown);
    EXPECT_EQ(cdPlayer.seekTime, 5);
}

} // namespace
