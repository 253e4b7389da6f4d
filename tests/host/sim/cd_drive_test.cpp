// The simulated CD-ROM drive, driven through raw MSCDEX device requests.
#include "host/files/cd_image.h"
#include "host/sim/cd_disc.h"
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/interrupts.h"
#include "host/sim/machine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

namespace {

// Drive numbers in these requests count from 0 for A:, so 3 is D: and 4 is E:. The Sim calls take
// the letter instead.
const uint16_t DriveD = 3;

// Static, as a program's packets are: far addresses point at objects.
uint8_t packet[26];
// The control block that every IOCTL shares. Its 11 bytes fit the largest one used here, the
// Q-channel's, and the next call overwrites them, so a result has to be checked before another
// request goes out.
uint8_t block[11];

// Has to come first when a packet is built: it wipes the whole packet, and with it the status of
// the previous request, which could otherwise pass for a new answer. Length goes in byte 0 and
// command in byte 2.
void Header(uint8_t length, uint8_t command) {
    std::memset(packet, 0, sizeof packet);
    packet[0] = length;
    packet[2] = command;
    for (int i = 9; i < 13; ++i)
        packet[i] = 0xFF;
}

// Returns the status word the driver leaves in bytes 3 and 4, low byte first. Bit 8000h is an
// error with its code in the low byte, 0100h is done and 0200h is busy, so 0300h is a request done
// while audio plays.
uint16_t Send(uint16_t drive = DriveD) {
    SimMultiplex r{0x1510, 0, drive, 0};
    SimMultiplexCall(r, packet);
    return static_cast<uint16_t>(packet[3] | packet[4] << 8);
}

// Stores byte by byte, low byte first, so the result depends neither on the host's byte order nor
// on the alignment of the address.
void PutLong(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The top byte is widened to unsigned before its shift, because a byte of 80h or more shifted by
// 24 would not fit in an int.
uint32_t Long(const uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// IOCTL input (03h) or output (0Ch) with control block code and size.
uint16_t Ioctl(uint8_t command, uint8_t code, uint16_t size, uint16_t drive = DriveD) {
    // Only the code byte of the block is written here. A test can therefore put a track number in
    // block[1], or a fill pattern in the rest, before the call.
    Header(0x1A, command);
    block[0] = code;
    PutLong(packet + 14, SimFarAddressOf(block));
    packet[18] = static_cast<uint8_t>(size);
    packet[19] = static_cast<uint8_t>(size >> 8);
    return Send(drive);
}

// Mode 0 takes the start as a sector number (HSG), mode 1 as a Red Book address with the frame in
// the low byte, then second, then minute. The count is in sectors either way. Length 16h is 22
// bytes, which ends just after the count at 18 to 21.
uint16_t Play(uint8_t mode, uint32_t start, uint32_t count) {
    Header(0x16, 0x84);
    packet[13] = mode;
    PutLong(packet + 14, start);
    PutLong(packet + 18, count);
    return Send();
}

uint16_t Stop() {
    Header(0x0D, 0x85);
    return Send();
}

uint16_t Resume() {
    Header(0x0D, 0x88);
    return Send();
}

// The ten Q-channel bytes in the order the driver returns them after the code byte. The track is
// BCD, while the times are plain binary.
struct Q {
    uint8_t control, track, index, rm, rs, rf, zero, am, as, af;
};

// Clears the block first, so that bytes of an earlier reading cannot satisfy a check. Just the
// error bit is tested, as the status is 0300h during play and 0100h otherwise.
Q ReadQ() {
    std::memset(block, 0, sizeof block);
    EXPECT_EQ(Ioctl(0x03, 0x0C, 11) & 0x8000, 0);
    return Q{block[1], block[2], block[3], block[4], block[5],
             block[6], block[7], block[8], block[9], block[10]};
}

// In microseconds of virtual time. Audio runs at 75 sectors a second.
const uint64_t Second = 1000000;

class CdDriveTest : public ::testing::Test {
  protected:
    // The simulated machine is global state, so each test begins with a fresh one that has the
    // built-in audio disc in D:. The packet and the block are not reset here.
    void SetUp() override { SimPowerOn(MachineConfig{}); }
};

TEST_F(CdDriveTest, DefaultDiscHasTwelveTracksAndFiftyMinutesTwenty) {
    EXPECT_EQ(Ioctl(0x03, 0x08, 5), 0x0100);
    // The lead-out is at sector 226350. The volume size adds the 150 sectors (2 seconds) before
    // sector 0: 226500 / 75 = 3020 s = 50:20.
    EXPECT_EQ(Long(block + 1), 226500u);
    EXPECT_EQ(Ioctl(0x03, 0x0A, 7), 0x0100);
    EXPECT_EQ(block[1], 1);
    EXPECT_EQ(block[2], 12);
    EXPECT_EQ(Long(block + 3), 0x00321400u); // 50:20:00
}

TEST_F(CdDriveTest, TrackInfoGivesRedBookStarts) {
    const struct {
        uint8_t track;
        uint32_t redBook;
    } cases[] = {{1, 0x00000200}, {2, 0x00040900}, {3, 0x00072900}, {12, 0x002E2F00}};
    for (auto c : cases) {
        block[1] = c.track;
        // The cast makes a failure print the track as a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(Ioctl(0x03, 0x0B, 7), 0x0100) << int(c.track);
        EXPECT_EQ(Long(block + 2), c.redBook) << int(c.track);
        EXPECT_EQ(block[6], 0x00) << "audio track";
    }
}

TEST_F(CdDriveTest, TrackOutOfRangeIsAnErrorAndLeavesTheBlock) {
    for (int track : {0, 13, 99, 255}) {
        // The fill comes before the track number, which it would otherwise overwrite. Bytes still
        // at A5h afterwards show that the refused request wrote no result.
        std::memset(block, 0xA5, sizeof block);
        block[1] = static_cast<uint8_t>(track);
        EXPECT_EQ(Ioctl(0x03, 0x0B, 7), 0x8008) << track;
        EXPECT_EQ(block[2], 0xA5);
        EXPECT_EQ(block[6], 0xA5);
    }
}

TEST_F(CdDriveTest, PlaysInVirtualTimeAndStopsAtTheEndOfTheRequest) {
    EXPECT_EQ(Play(1, 0x00000200, 4500), 0x0300); // track 1, one minute
    // 780 sectors are 10 x 75 + 30, so the time in the track is 0:10:30, and the time on the disc
    // is 2 seconds more, 0:12:30.
    SimAdvance(10 * Second + 400000);             // 10.4 s: 780 sectors
    Q q = ReadQ();
    EXPECT_EQ(q.control, 0x01);
    EXPECT_EQ(q.track, 0x01);
    EXPECT_EQ(q.index, 1);
    EXPECT_EQ(q.rm, 0);
    EXPECT_EQ(q.rs, 10);
    EXPECT_EQ(q.rf, 30);
    EXPECT_EQ(q.zero, 0);
    EXPECT_EQ(q.am, 0);
    EXPECT_EQ(q.as, 12);
    EXPECT_EQ(q.af, 30);
    // This brings the total to 60.4 s, past the 60 s that 4500 sectors last, so the position must
    // stop at exactly 1:00.
    SimAdvance(50 * Second);
    EXPECT_EQ(Ioctl(0x03, 0x0C, 11), 0x0100) << "no longer busy";
    q = ReadQ();
    EXPECT_EQ(q.rm, 1);
    EXPECT_EQ(q.rs, 0);
    EXPECT_EQ(q.am, 1);
    EXPECT_EQ(q.as, 2);
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Stopped);
}

TEST_F(CdDriveTest, PauseBeforeATrackIsIndexZeroCountingDown) {
    // Track 2 starts at 4:09:00, which is 249 x 75 - 150 = sector 18525. Its pause begins 150
    // sectors earlier, at 18375, so the track time counts down from 2 seconds and reaches 0 as
    // index 1 begins.
    EXPECT_EQ(Play(0, 18375, 1000), 0x0300); // the pause before track 2
    Q q = ReadQ();
    EXPECT_EQ(q.track, 0x02);
    EXPECT_EQ(q.index, 0);
    EXPECT_EQ(q.rs, 2);
    SimAdvance(Second);
    q = ReadQ();
    EXPECT_EQ(q.index, 0);
    EXPECT_EQ(q.rs, 1);
    EXPECT_EQ(q.rf, 0);
    SimAdvance(Second);
    q = ReadQ();
    EXPECT_EQ(q.index, 1);
    EXPECT_EQ(q.rs, 0);
    EXPECT_EQ(q.am, 4);
    EXPECT_EQ(q.as, 9);
}

TEST_F(CdDriveTest, TrackNumberIsBcd) {
    // 210375 is the start of track 12. Plain binary would give 0Ch here and 0Ah for track 10.
    EXPECT_EQ(Play(0, 210375 + 75, 100), 0x0300);
    EXPECT_EQ(ReadQ().track, 0x12);
    EXPECT_EQ(Play(0, 175350, 100), 0x0300);
    EXPECT_EQ(ReadQ().track, 0x10);
}

TEST_F(CdDriveTest, StopPausesThenResetsAndResumeContinues) {
    Play(0, 0, 750); // 10 s
    SimAdvance(4 * Second);
    EXPECT_EQ(Stop(), 0x0100);
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Paused);
    // Time passing during a pause must not move the head, nor count against the rest of the play
    // after the resume.
    SimAdvance(20 * Second);
    EXPECT_EQ(ReadQ().as, 6) << "frozen at 0:04 (disk 0:06)";
    EXPECT_EQ(Resume(), 0x0300);
    SimAdvance(3 * Second);
    EXPECT_EQ(ReadQ().as, 9);
    // 4 + 3 + 3.5 s is more than the 10 s requested, so the resumed play has to keep the end of
    // the original request.
    SimAdvance(3 * Second + 500000);
    EXPECT_EQ(ReadQ().as, 12) << "stopped at the old end, 0:10";
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Stopped);

    Play(0, 0, 750);
    SimAdvance(Second);
    Stop();
    // The first stop only pauses and keeps the end for a resume. The second, on a paused drive,
    // drops it, which is why the resume below fails.
    EXPECT_EQ(Stop(), 0x0100);
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Stopped);
    EXPECT_EQ(ReadQ().as, 3) << "the head stays where the pause left it";
    EXPECT_EQ(Resume(), 0x800C) << "nothing to resume";
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Stopped);
}

TEST_F(CdDriveTest, TrayOpensClosesAndTakesItsTime) {
    Play(0, 1000, 4500);
    uint64_t before = SimNow();
    EXPECT_EQ(Ioctl(0x0C, 0x00, 1), 0x0100);
    // The request itself advances the virtual clock by the tray's travel, at least 1.2 s, before
    // it returns.
    EXPECT_GE(SimNow() - before, 1200000u);
    EXPECT_TRUE(SimCdDrive('D').trayOpen);
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Stopped);
    // Volume size is the exception with the tray open: it succeeds and reports 0, where the other
    // requests below answer 8002h, not ready.
    EXPECT_EQ(Ioctl(0x03, 0x08, 5), 0x0100);
    EXPECT_EQ(Long(block + 1), 0u) << "no disc to read: size 0";
    EXPECT_EQ(Ioctl(0x03, 0x0C, 11), 0x8002);
    EXPECT_EQ(Ioctl(0x03, 0x0A, 7), 0x8002);
    EXPECT_EQ(Play(0, 0, 100), 0x8002);
    EXPECT_EQ(Stop(), 0x8002);
    before = SimNow();
    EXPECT_EQ(Ioctl(0x0C, 0x05, 1), 0x0100);
    EXPECT_GE(SimNow() - before, 1200000u);
    EXPECT_FALSE(SimCdDrive('D').trayOpen);
    before = SimNow();
    EXPECT_EQ(Ioctl(0x0C, 0x05, 1), 0x0100);
    EXPECT_LT(SimNow() - before, 1000u) << "an already closed tray does not move";
    Q q = ReadQ();
    EXPECT_EQ(q.as, 2) << "a closed tray starts at the first sector";
}

TEST_F(CdDriveTest, MalformedRequestsAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture; they work on the packet and
        // block at namespace scope.
        uint16_t (*send)();
        uint16_t status;
    };
    // Red Book bounds: 4Bh is frame 75 where 74 is the last, and 3Ch is second 60. 0:01:74 is well
    // formed but lies one sector before sector 0, so it is a sector not found (8008h) and not a
    // general failure (800Ch). The lead-out, 226350, is the first sector that cannot be played.
    const Case cases[] = {
        {"stop with an IOCTL length",
         [] {
             Header(0x1A, 0x85);
             return Send();
         },
         0x8005},
        {"play with a header length",
         [] {
             Header(0x0D, 0x84);
             return Send();
         },
         0x8005},
        {"IOCTL of length 0",
         [] {
             Header(0x00, 0x03);
             return Send();
         },
         0x8005},
        {"unknown command 86h",
         [] {
             Header(0x0D, 0x86);
             return Send();
         },
         0x8003},
        {"unknown control block 01h", [] { return Ioctl(0x03, 0x01, 6); }, 0x8003},
        {"eject sent as input", [] { return Ioctl(0x03, 0x00, 1); }, 0x8003},
        {"Q-channel into 10 bytes", [] { return Ioctl(0x03, 0x0C, 10); }, 0x8005},
        {"volume size into 0 bytes", [] { return Ioctl(0x03, 0x08, 0); }, 0x800C},
        {"transfer address nowhere",
         [] {
             Header(0x1A, 0x03);
             PutLong(packet + 14, 0x12345678);
             packet[18] = 5;
             return Send();
         },
         0x800C},
        {"play in mode 2", [] { return Play(2, 0, 100); }, 0x800C},
        {"Red Book frame 75", [] { return Play(1, 0x0002004B, 100); }, 0x800C},
        {"Red Book second 60", [] { return Play(1, 0x00003C00, 100); }, 0x800C},
        {"Red Book high byte", [] { return Play(1, 0x01000200, 100); }, 0x800C},
        {"Red Book before 0:02", [] { return Play(1, 0x0000014A, 100); }, 0x8008},
        {"HSG at the lead-out", [] { return Play(0, 226350, 100); }, 0x8008},
    };
    for (const Case& c : cases) {
        // A new machine for each row, so that a request wrongly accepted in one row cannot affect
        // the next.
        SimPowerOn(MachineConfig{});
        std::memset(block, 0x5A, sizeof block);
        EXPECT_EQ(c.send(), c.status) << c.what;
        EXPECT_EQ(block[1], 0x5A) << c.what;
        EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Stopped) << c.what;
    }
}

TEST_F(CdDriveTest, ARequestToANonCdDriveIsRefusedUntouched) {
    Header(0x0D, 0x85);
    // Sent without Send, because this refusal comes back in AX (000Fh, invalid drive) and the
    // packet's status must stay at the 0 that Header wrote.
    SimMultiplex r{0x1510, 0, 4, 0}; // E:, not a CD-ROM
    SimMultiplexCall(r, packet);
    EXPECT_EQ(r.ax, 0x000F);
    EXPECT_EQ(packet[3], 0);
    EXPECT_EQ(packet[4], 0);
}

TEST_F(CdDriveTest, EmptyDriveIsNotReady) {
    MachineConfig config;
    // Two CD drives: D: gets the built-in disc and E: stays empty. The machine is powered on again
    // to take the new configuration.
    config.cdDrives = "DE";
    SimPowerOn(config);
    EXPECT_EQ(Ioctl(0x03, 0x0C, 11, 4), 0x8002);
    EXPECT_EQ(Ioctl(0x03, 0x08, 5, 4), 0x0100);
    EXPECT_EQ(Long(block + 1), 0u);
    EXPECT_EQ(Ioctl(0x03, 0x08, 5, 3), 0x0100);
    EXPECT_EQ(Long(block + 1), 226500u);
    EXPECT_EQ(Ioctl(0x0C, 0x00, 1, 4), 0x0100) << "an empty tray still opens";
    EXPECT_TRUE(SimCdDrive('E').trayOpen);
}

// Each track is its pause's first sector, its start and whether it is data. Audio tracks 2 and 3
// lie between data tracks 1 and 4.
CdDisc MixedDisc() {
    CdDisc disc;
    disc.tracks = {{0, 0, true}, {3000, 3150, false}, {6000, 6150, false}, {9000, 9150, true}};
    disc.leadOut = 12000;
    return disc;
}

TEST_F(CdDriveTest, DataTracksDoNotPlayAndEndAPlay) {
    ASSERT_TRUE(SimCdInsertDisc('D', MixedDisc()));
    block[1] = 1;
    Ioctl(0x03, 0x0B, 7);
    EXPECT_EQ(block[6], 0x40);
    EXPECT_EQ(Play(0, 100, 750), 0x800C);
    EXPECT_EQ(Play(0, 8500, 4500), 0x0300);
    // The play is cut at 9000, where the pause of data track 4 begins, not at its start, 9150. The
    // 500 sectors left take under 7 s, so the 10 s below reach the end.
    EXPECT_EQ(SimCdDrive('D').end, 9000u);
    EXPECT_EQ(Play(0, 1000, 4500), 0x800C);
    Play(0, 8500, 4500);
    SimAdvance(10 * Second);
    EXPECT_EQ(SimCdDrive('D').position, 9000u);
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Stopped);
}

TEST_F(CdDriveTest, PlayCountIsClippedAtTheLeadOutAndZeroOnlyMovesTheHead) {
    // As a signed number the count is -150. Added to the start in 32 bits it would wrap to 225850,
    // before the start, so the clipping must not rely on that sum.
    EXPECT_EQ(Play(0, 226000, 0xFFFFFF6A), 0x0300); // a negative count, unsigned
    EXPECT_EQ(SimCdDrive('D').end, 226350u);
    SimAdvance(60 * Second);
    Q q = ReadQ();
    EXPECT_EQ(q.track, 0x12);
    EXPECT_EQ(q.am, 50);
    EXPECT_EQ(q.as, 20);
    EXPECT_EQ(q.af, 0) << "the head rests at the lead-out";
    // 226350 - 210375 = 15975 sectors, and 15975 / 75 = 213 s = 3:33.
    EXPECT_EQ(q.rm, 3);
    EXPECT_EQ(q.rs, 33) << "still counted in the last track";
    EXPECT_EQ(Play(0, 4500, 0), 0x0100);
    EXPECT_EQ(SimCdDrive('D').position, 4500u);
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Stopped);
}

TEST_F(CdDriveTest, SetDriveRefusesImpossibleStates) {
    CdDisc disc = SimDefaultAudioDisc();
    // Each state lists disc, tray open, audio, position and end. A refused state must differ from
    // that of D: after power-on, or the second check below would fail; the row for E: has its tray
    // open for that reason.
    const struct {
        const char* what;
        char letter;
        CdDriveState state;
        bool ok;
    } cases[] = {
        {"playing", 'D', {disc, false, CdAudio::Playing, 100, 4600}, true},
        {"paused", 'D', {disc, false, CdAudio::Paused, 100, 4600}, true},
        {"no such drive", 'E', {disc, true, CdAudio::Stopped, 0, 0}, false},
        {"playing past the end", 'D', {disc, false, CdAudio::Playing, 4600, 4600}, false},
        {"end past the lead-out", 'D', {disc, false, CdAudio::Playing, 0, 226351}, false},
        {"playing with the tray open", 'D', {disc, true, CdAudio::Playing, 0, 100}, false},
        {"playing without a disc", 'D', {CdDisc{}, false, CdAudio::Playing, 0, 100}, false},
        {"stopped beyond the disc", 'D', {disc, false, CdAudio::Stopped, 226351, 0}, false},
        {"stopped with an end", 'D', {disc, false, CdAudio::Stopped, 0, 10}, false},
    };
    for (const auto& c : cases) {
        SimPowerOn(MachineConfig{});
        EXPECT_EQ(SimCdSetDrive(c.letter, c.state), c.ok) << c.what;
        // No virtual time passes between setting and reading, so an accepted playing state
        // compares equal, position included.
        EXPECT_EQ(SimCdDrive('D') == c.state, c.ok) << c.what;
    }
}

TEST_F(CdDriveTest, DriveSetPlayingRunsFromThatMoment) {
    // Time spent before the state is set must not count: the position is 1000 + 2 x 75 = 1150.
    SimAdvance(100 * Second);
    CdDriveState state{SimDefaultAudioDisc(), false, CdAudio::Playing, 1000, 2000};
    ASSERT_TRUE(SimCdSetDrive('D', state));
    SimAdvance(2 * Second);
    EXPECT_EQ(SimCdDrive('D').position, 1150u);
}

TEST(CdDiscTest, ValidityOfTrackLists) {
    // A disc is its tracks and then its lead-out. Having neither is valid and means an empty
    // drive. 450000 sectors are 100 minutes.
    const struct {
        const char* what;
        CdDisc disc;
        bool valid;
    } cases[] = {
        {"no disc", {{}, 0}, true},
        {"no tracks but a lead-out", {{}, 100}, false},
        {"one track", {{{0, 0, false}}, 100}, true},
        {"pause after start", {{{10, 5, false}}, 100}, false},
        {"start at the lead-out", {{{0, 100, false}}, 100}, false},
        {"same start twice", {{{0, 0, false}, {0, 0, false}}, 100}, false},
        {"decreasing", {{{0, 50, false}, {40, 60, false}}, 100}, false},
        {"too long for a CD", {{{0, 0, false}}, 450000}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CdDiscValid(c.disc), c.valid) << c.what;
    EXPECT_TRUE(CdDiscValid(SimDefaultAudioDisc()));
    // The starts rise by 100 up to 9900, well below the lead-out, so the number of tracks is the
    // one ground for refusal.
    CdDisc many;
    for (uint32_t t = 0; t < 100; ++t)
        many.tracks.push_back({t * 100, t * 100, false});
    many.leadOut = 100000;
    EXPECT_FALSE(CdDiscValid(many)) << "100 tracks";
}

// Random packets: the driver answers every one with a status and stays in
// a state it can be in. Bounded and seeded, so it runs the same each time.
TEST_F(CdDriveTest, RandomPacketsNeverBreakTheDriver) {
    // The C++ standard fixes this generator's output. Taking remainders of it, rather than using a
    // library distribution, keeps the sequence the same on every platform.
    std::mt19937 random(1234);
    const uint8_t commands[] = {0x03, 0x0C, 0x84, 0x85, 0x88, 0x86, 0x00};
    const uint8_t lengths[] = {0x0D, 0x16, 0x1A, 0x00, 0xFF};
    // The machine is not reset between packets, so ejects, pauses and plays build on one another.
    for (int i = 0; i < 20000; ++i) {
        for (uint8_t& b : packet)
            b = static_cast<uint8_t>(random());
        for (uint8_t& b : block)
            b = static_cast<uint8_t>(random());
        // Lengths and commands come from short lists, since wholly random ones would rarely get
        // past the first checks.
        packet[0] = lengths[random() % 5];
        packet[2] = commands[random() % 7];
        // About half the packets get a usable transfer address; the others keep the random bytes
        // already there.
        if (random() % 2)
            PutLong(packet + 14, SimFarAddressOf(block));
        block[0] = static_cast<uint8_t>(random() % 16);
        uint16_t status = Send();
        EXPECT_TRUE((status & 0x8000) != 0 || (status & 0x0100) != 0);
        SimAdvance(random() % (3 * Second));
        CdDriveState s = SimCdDrive('D');
        // A playing or paused drive must have something left to play. A stopped one may rest
        // anywhere up to the lead-out, which the next check bounds.
        ASSERT_TRUE(s.audio == CdAudio::Stopped || s.position < s.end);
        ASSERT_LE(s.position, s.disc.leadOut);
    }
}

} // namespace
