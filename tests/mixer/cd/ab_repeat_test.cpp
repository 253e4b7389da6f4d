/*
 * Drives the A-B repeat and the seek time through their keys and the idle loop, against a
 * simulated CD drive. A key sets the points or opens the window; each idle pass then reads the
 * position and, at or past B, sends the drive back to A. Point A is kept in seconds of HSG
 * sectors, two less than disk time, while B is kept in disk time, so 1:10 is stored as 68 for A
 * but 1:40 as 100 for B. The tests compare the log of driver requests, which they clear before the
 * step they watch, with the drive's position and the text on the screen.
 */
#include "mixer/cd/ab_repeat.h"

#include "host/files/cd_image.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/heap.h"
#include "host/sim/interrupts.h"
#include "host/sim/keyboard.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "mixer/cd/cd_player.h"
#include "mixer/cd/seek_time.h"
#include "tests/scripted/cd_test_machine.h"

namespace {

// The simulated clock counts microseconds.
const uint64_t Second = 1000000;

class AbRepeatTest : public CdMachine {
  protected:
    // Takes a disk time, which runs 150 sectors ahead of the HSG sector: 1:10 is 70 * 75 - 150 =
    // 5100. Times below 0:02 would wrap the unsigned result. The reading has to follow, since the
    // keys for A and B take the position from it.
    void ReadAt(uint32_t minute, uint32_t second) {
        PlayAt((minute * 60 + second) * 75 - 150);
        ReadQChannel();
    }
};

TEST_F(AbRepeatTest, RepeatAllRunsFromTheStartToTheEndOfTheDisc) {
    MachineConfig config;
    config.cdDiscs = {CdDisc{{{0, 0, false}}, 270000 - 150}};
    Start(config);
    // A value other than 0, to show that repeat-all sets A back to the start.
    cdPlayer.abPointA = 500;
    CdKey('\x7F');
    EXPECT_TRUE(cdPlayer.abRepeatWindowShown);
    EXPECT_EQ(cdPlayer.abPointA, 0);
    // The lead-out sector 269850 plus 150 is 270000, and divided by 75 that is 3600 seconds, shown
    // as 60:00.
    EXPECT_EQ(cdPlayer.abPointB, 3600);
    EXPECT_EQ(SimRowText(7, 12, 26), " A-B Repeat ON ");
    EXPECT_EQ(SimRowText(8, 12, 27), "         A: - B:");
    EXPECT_EQ(SimRowText(9, 17, 31), "  0: 2 - 60: 0 ");
    EXPECT_EQ(SimCellAttr(20, 9), 0x7F);

    PlayAt(3600 * 75 - 150 - 75); // disk time 59:59, a second before the end
    SentRequests().clear();
    CdIdleSteps();
    EXPECT_EQ(Sent(), "03:0C") << "before B: only the reading";
    SimAdvance(Second);
    CdIdleSteps();
    // After the position reading (03:0C) come stop audio (85), the volume size (03:08) and play
    // audio (84).
    EXPECT_EQ(Sent(), "03:0C 85 03:08 84");
    EXPECT_EQ(SimCdDrive('D').position, 0u);
    EXPECT_EQ(SimCellAttr(20, 9), 0x0A) << "redrawn in the idle loop's colour";
}

TEST_F(AbRepeatTest, PointsFromThePositionRestartAtA) {
    ReadAt(1, 10);
    CdKey('\x01');
    ReadAt(1, 40);
    CdKey('\x02');
    EXPECT_EQ(cdPlayer.abPointA, 68);
    EXPECT_EQ(cdPlayer.abPointB, 100);
    CdKey('\x08');
    EXPECT_EQ(SimRowText(9, 17, 31), "  1:10 -  1:40 ");
    // Sector 7349, the last one before disk time 1:40.
    PlayAt(100 * 75 - 150 - 1);
    CdIdleSteps();
    EXPECT_EQ(SimCdDrive('D').position, 100u * 75 - 150 - 1 + 0) << "not yet at B";
    // A sector lasts 1/75 s, about 13333 microseconds, so 14000 moves the drive on by exactly one.
    SimAdvance(14000); // one sector more
    CdIdleSteps();
    EXPECT_EQ(SimCdDrive('D').position, 68u * 75) << "HSG 1:08, disk time 1:10";
    CdIdleSteps();
    EXPECT_EQ(SimCdDrive('D').position, 68u * 75);
}

// The restart depends on the position alone, so a paused or stopped drive starts playing as well.
TEST_F(AbRepeatTest, ADriveLeftAtOrPastBGoesBackToAAtOnce) {
    const struct {
        const char* what;
        CdAudio audio;
        // B is 100 seconds of disk time, which is sector 100 * 75 - 150 = 7350; the last case sits
        // right on it.
        uint32_t sector; // HSG
    } cases[] = {
        {"paused past B", CdAudio::Paused, 200 * 75},
        {"stopped past B", CdAudio::Stopped, 300 * 75},
        {"paused exactly at B", CdAudio::Paused, 100 * 75 - 150},
    };
    for (const auto& c : cases) {
        Start();
        cdPlayer.abPointA = 68;  // disk time 1:10
        cdPlayer.abPointB = 100; // disk time 1:40
        CdKey('\x08');
        CdDriveState d = SimCdDrive('D');
        d.audio = c.audio;
        d.position = c.sector;
        d.end = c.audio == CdAudio::Stopped ? 0 : d.disc.leadOut;
        ASSERT_TRUE(SimCdSetDrive('D', d)) << c.what;
        SentRequests().clear();
        CdIdleSteps();
        EXPECT_EQ(Sent(), "03:0C 85 03:08 84") << c.what;
        EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Playing) << c.what;
        EXPECT_EQ(SimCdDrive('D').position, 5100u) << c.what << ": HSG 1:08";
        // This is the disc's lead-out, so play is started to the end of the disc and not to B.
        // Going back at B is the work of the idle loop.
        EXPECT_EQ(SimCdDrive('D').end, 226350u) << c.what;
    }
}

// A drive whose Q-channel requests fail (status only, the block untouched),
// while every other request goes through.
void QChannelFails(uint16_t drive, uint8_t* packet) {
    // Bytes 14 to 17 of an IOCTL request hold the far address of its control block, offset first.
    // It is followed only for command 3, as other commands have other fields there.
    uint32_t far =
        packet[14] | packet[15] << 8 | packet[16] << 16 | static_cast<uint32_t>(packet[17]) << 24;
    auto* block = packet[2] == 0x03 ? static_cast<uint8_t*>(SimResolveFar(far)) : nullptr;
    if (block != nullptr && block[0] == 0x0C) {
        // Logged here because this request does not go on to LoggingDriver; without it Sent()
        // would lack the 03:0C.
        SentRequests().push_back(
            SentRequest{drive, std::vector<uint8_t>(packet, packet + packet[0]), {0x0C}, 0x810C});
        // The status word becomes 810Ch: error and done bits set, with error code 0Ch, general
        // failure.
        packet[3] = 0x0C;
        packet[4] = 0x81;
        return;
    }
    LoggingDriver(drive, packet);
}

TEST_F(AbRepeatTest, WhileTheReadingStaysPastBEveryPassRestarts) {
    cdPlayer.abPointA = 0;
    cdPlayer.abPointB = 100;
    CdKey('\x08');
    PlayAt(150 * 75);
    ReadQChannel();
    // Set after a good reading at 152 seconds. As later requests leave the block alone, that
    // reading stays past B whatever the drive does.
    SimSetDeviceRequestHandler(QChannelFails);
    for (int pass = 0; pass < 3; ++pass) {
        SentRequests().clear();
        CdIdleSteps();
        EXPECT_EQ(Sent(), "03:0C 85 03:08 84") << pass;
        EXPECT_EQ(DiskSeconds(), 152) << pass << ": the last reading stands";
        EXPECT_EQ(SimCdDrive('D').position, 0u) << pass;
    }
    // With readings working again, the position is back at A and lies before B.
    SimSetDeviceRequestHandler(LoggingDriver);
    CdIdleSteps();
    EXPECT_EQ(Sent(), "03:0C") << "a fresh reading at A: no restart";
}

// Opening with Backspace asks for the disc's size only if B is 0, and leaves A alone. The 7Fh key
// asks even when B is set, because it replaces both points with the whole disc.
TEST_F(AbRepeatTest, OpeningKeepsASetBWithoutAskingTheVolumeSize) {
    const struct {
        uint16_t b;
        char key;
        const char* sent;
        uint16_t a, bAfter;
    } cases[] = {
        {100, '\x08', "", 68, 100},
        {0, '\x08', "03:08", 68, 3020},
        {100, '\x7F', "03:08", 0, 3020},
    };
    for (const auto& c : cases) {
        Start();
        cdPlayer.abPointA = 68;
        cdPlayer.abPointB = c.b;
        CdKey(c.key);
        EXPECT_EQ(Sent(), c.sent) << int(c.key) << " B " << c.b;
        EXPECT_EQ(cdPlayer.abPointA, c.a) << int(c.key);
        EXPECT_EQ(cdPlayer.abPointB, c.bAfter) << int(c.key);
    }
}

TEST_F(AbRepeatTest, SettingAPointRedrawsAnOpenWindow) {
    CdKey('\x08');
    // No points are set yet: A of 0 shows as 0:02, and B has taken the disc's end, 3020 seconds or
    // 50:20.
    EXPECT_EQ(SimRowText(9, 17, 31), "  0: 2 - 50:20 ");
    ReadAt(12, 5);
    CdKey('\x01');
    EXPECT_EQ(SimRowText(9, 17, 31), " 12: 5 - 50:20 ");
    ReadAt(13, 0);
    CdKey('\x02');
    EXPECT_EQ(SimRowText(9, 17, 31), " 12: 5 - 13: 0 ");
    EXPECT_EQ(SimHeapBlocks(), 1u) << "reopened, not opened twice";
}

TEST_F(AbRepeatTest, BackSpaceTwiceClosesAndKeepsThePoints) {
    std::string before = SimRowText(9, 1, 80);
    ReadAt(2, 0);
    CdKey('\x01');
    CdKey('\x08');
    CdKey('\x08');
    EXPECT_FALSE(cdPlayer.abRepeatWindowShown);
    EXPECT_EQ(SimRowText(9, 1, 80), before);
    // Disk time 2:00 is 120 seconds, less 2.
    EXPECT_EQ(cdPlayer.abPointA, 118);
    EXPECT_EQ(cdPlayer.abPointB, 3020) << "B was 0, so the open took the disc's end";
    SentRequests().clear();
    CdIdleSteps();
    EXPECT_EQ(Sent(), "") << "no check while off";
}

// Setting A takes two seconds off the disk time, which for 0:00 and 0:01 would go below zero; the
// result has to stop at 0.
TEST_F(AbRepeatTest, PointABeforeTheFirstAudioSectorIsTheDiscStart) {
    for (uint32_t second : {0u, 1u, 2u}) {
        Start();
        PlayAt(0);
        ReadQChannel();
        mscdex.cdPosition.diskSecond = static_cast<uint8_t>(second);
        // The Q-channel never reads below 0:02 on this drive; set the reading.
        SimSetDeviceRequestHandler([](uint16_t, uint8_t*) {});
        CdKey('\x01');
        EXPECT_EQ(cdPlayer.abPointA, 0) << second;
    }
}

TEST_F(AbRepeatTest, WithTheInfoWindowShownItsReadingIsUsed) {
    cdPlayer.cdInfoWindowShown = true;
    CdKey('\x08');
    SentRequests().clear();
    CdIdleSteps();
    EXPECT_EQ(Sent(), "03:0C") << "one reading for both";
}

struct SeekBox {
    std::string row7, row8;
    uint8_t attribute;
    bool seen;
};
// Global because the key wait hook below is a lambda without captures and can reach no local
// variable; left is static for the same reason.
SeekBox box;

TEST_F(AbRepeatTest, SeekTimeKeysAndTheirBox) {
    const struct {
        char key;
        uint8_t before, after;
        // The box opens at column 48 for the keys '<' and '\\' and at 51 for '>' and '|'. The time
        // stays within 1 to 60: '<' at 1 and '>' at 60 change nothing but still show the box.
        uint8_t left;
        uint64_t waitMs;
    } cases[] = {
        {'<', 5, 4, 48, 300},   {'<', 1, 1, 48, 300},   {'>', 5, 6, 51, 300},
        {'>', 60, 60, 51, 300}, {'\\', 42, 3, 48, 280}, {'|', 1, 10, 51, 280},
    };
    for (const auto& c : cases) {
        Start();
        cdPlayer.seekTime = c.before;
        box = SeekBox{"", "", 0, false};
        static uint8_t left;
        left = c.left;
        // The box is gone by the time CdKey returns, so its text and colour are copied from inside
        // the wait, at the first poll.
        SimSetKeyWaitHook([](bool, unsigned polls) {
            if (polls == 1)
                box = SeekBox{SimRowText(7, left, left + 14), SimRowText(8, left, left + 14),
                              SimCellAttr(left + 3, 8), true};
        });
        uint64_t start = SimNow();
        CdKey(c.key);
        uint64_t waited = SimNow() - start;
        SimSetKeyWaitHook(nullptr);
        EXPECT_EQ(cdPlayer.seekTime, c.after) << c.key;
        ASSERT_TRUE(box.seen);
        EXPECT_EQ(box.row7.substr(0, 14), "\xC9\xCD Seek Time \xCD") << c.key;
        char text[16];
        std::snprintf(text, sizeof text, "\xBA %4d sec    \xBA", c.after);
        EXPECT_EQ(box.row8.substr(0, 15), text) << c.key;
        EXPECT_EQ(box.attribute, 0x1F);
        // Simulated time: a wait of 300 ms has to take from 300000 to just under 320000
        // microseconds.
        EXPECT_GE(waited, c.waitMs * 1000) << c.key;
        EXPECT_LT(waited, c.waitMs * 1000 + 20000) << c.key;
        EXPECT_EQ(SimHeapBlocks(), 0u) << "the box is closed";
    }
}

// The waiting key ends the box within 5 ms instead of 300, and it is only noticed, not taken, so
// it is still there for whoever reads the keyboard next.
TEST_F(AbRepeatTest, AKeyEndsTheSeekTimeBoxEarlyAndStays) {
    SimTypeKey(0x1C0D);
    uint64_t start = SimNow();
    ChangeSeekTime(SeekTimeLonger);
    EXPECT_LT(SimNow() - start, 5000u);
    EXPECT_EQ(SimKeysWaiting(), 1u);
    EXPECT_EQ(cdPlayer.seekTime, 6);
}

} // namespace
