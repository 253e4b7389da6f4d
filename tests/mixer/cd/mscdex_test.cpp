// The MSCDEX request layer against the simulated drive: the packets on the
// wire, the results copied out, and what a failed request leaves.
#include "host/sim/cd_drive.h"
#include "host/sim/clock.h"
#include "host/sim/machine.h"
#include "tests/scripted/cd_test_machine.h"

namespace {

using Bytes = std::vector<uint8_t>;

class MscdexTest : public CdMachine {};

// Byte 0 is the length, byte 1 the subunit, byte 2 the command and bytes 3 and 4 the status. The
// rest is fixed filler that must go out unchanged, the last four bytes as FFh.
const Bytes StopPacket = {0x0D, 0, 0x85, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

TEST_F(MscdexTest, BareRequestsAreThe13ByteHeader) {
    StopAudio();
    ResumeAudio();
    ASSERT_EQ(SentRequests().size(), 2u);
    EXPECT_EQ(SentRequests()[0].packet, StopPacket);
    Bytes resume = StopPacket;
    resume[2] = 0x88;
    EXPECT_EQ(SentRequests()[1].packet, resume);
    EXPECT_EQ(SentRequests()[0].drive, 3);
}

TEST_F(MscdexTest, PlayPacketsInBothAddressingModes) {
    // Byte 13 is the addressing mode, 1 for Red Book and 0 for HSG. The start follows with its low
    // byte first, so 4:09.00 goes out as frame 00, second 09, minute 04. The count 1194h is 4500
    // sectors, one minute.
    PlayRedBook(0x00040900);
    PlayFromDiskTime(10, 0);
    ASSERT_EQ(SentRequests().size(), 3u) << "play, volume size, play";
    const Bytes redBook = {0x16, 0,    0x84, 0,    0,    0,    0,    0,    0,    0xFF, 0xFF,
                           0xFF, 0xFF, 1,    0x00, 0x09, 0x04, 0x00, 0x94, 0x11, 0,    0};
    EXPECT_EQ(SentRequests()[0].packet, redBook);
    // HSG 45000 (AFC8h), count 226500 - 45000 - 150 = 181350 (2C466h).
    const Bytes hsg = {0x16, 0,    0x84, 0,    0,    0,    0,    0,    0,    0xFF, 0xFF,
                       0xFF, 0xFF, 0,    0xC8, 0xAF, 0x00, 0x00, 0x66, 0xC4, 0x02, 0x00};
    EXPECT_EQ(SentRequests()[2].packet, hsg);
    EXPECT_EQ(SimCdDrive('D').position, 45000u);
}

TEST_F(MscdexTest, IoctlPacketsPointAtTheirControlBlocks) {
    const struct {
        const char* what;
        void (*call)();
        uint8_t command;
        Bytes block; // as sent
    } cases[] = {
        {"volume size", [] { ReadVolumeSize(); }, 0x03, {0x08, 0, 0, 0, 0}},
        {"disk info", [] { ReadAudioDiskInfo(); }, 0x03, {0x0A, 1, 12, 0, 20, 50, 0}},
        {"track info", [] { ReadTrackStart(3); }, 0x03, {0x0B, 3, 0, 0, 0, 0, 0}},
        {"Q-channel", ReadQChannel, 0x03, {0x0C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"eject", EjectDisk, 0x0C, {0x00}},
        {"close tray", CloseTray, 0x0C, {0x05}},
    };
    for (const auto& c : cases) {
        Start(); // the start reads the disk info: its block holds that answer
        c.call();
        ASSERT_EQ(SentRequests().size(), 1u) << c.what;
        const SentRequest& r = SentRequests()[0];
        // Bytes 14 to 17 hold the address of the control block, which depends on where it lies in
        // memory. They are left out, and the block is checked by its contents and by the size that
        // follows the address.
        Bytes header(r.packet.begin(), r.packet.begin() + 14);
        const Bytes expected = {0x1A, 0, c.command, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0};
        EXPECT_EQ(header, expected) << c.what;
        EXPECT_EQ(r.block, c.block) << c.what << ": the control block and its size";
        Bytes tail(r.packet.begin() + 18, r.packet.end());
        const Bytes expectedTail = {static_cast<uint8_t>(c.block.size()), 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(tail, expectedTail) << c.what;
        // Bit 15 of the status is the error flag.
        EXPECT_EQ(r.status & 0x8000, 0) << c.what;
    }
}

// The packets are kept as they went out, and the status is what came back. The first stop is
// answered with 0100h, done; the second must still carry zeros in those bytes although a request
// of the same kind was just answered.
TEST_F(MscdexTest, StatusAndSubunitGoOutAsZeroAfterAnAnswer) {
    PlayRedBook(0x00000200);
    StopAudio();
    StopAudio();
    ASSERT_EQ(SentRequests().size(), 3u);
    EXPECT_EQ(SentRequests()[1].status, 0x0100);
    EXPECT_EQ(SentRequests()[2].packet, StopPacket) << "the first answer is not sent back";
}

TEST_F(MscdexTest, ResultsAreCopiedOut) {
    EXPECT_EQ(ReadVolumeSize(), 226500);
    ReadAudioDiskInfo();
    EXPECT_EQ(mscdex.lastTrack, 12);
    EXPECT_EQ(ReadTrackStart(2), 0x00040900u);
    PlayRedBook(ReadTrackStart(3));
    // The play covers only 60 seconds, so most of this time passes with the drive stopped. Track 3
    // starts at 7:41, and one minute later the head stands at 8:41.
    SimAdvance(125400000); // 2:05.40 into track 3
    ReadQChannel();
    EXPECT_EQ(mscdex.cdPosition.trackBcd, 0x03);
    EXPECT_EQ(mscdex.cdPosition.index, 1);
    EXPECT_EQ(mscdex.cdPosition.trackMinute, 1) << "one minute played, then the drive stopped";
    EXPECT_EQ(mscdex.cdPosition.trackSecond, 0);
    EXPECT_EQ(mscdex.cdPosition.trackFrame, 0);
    EXPECT_EQ(mscdex.cdPosition.diskMinute, 8);
    EXPECT_EQ(mscdex.cdPosition.diskSecond, 41);
    EXPECT_EQ(mscdex.cdPosition.diskFrame, 0);
}

TEST_F(MscdexTest, FailedRequestsLeaveTheLastValues) {
    PlayRedBook(ReadTrackStart(2));
    SimAdvance(5 * 1000000);
    ReadQChannel();
    // Taken at 4:09 plus five seconds, or 4:14; it serves as the yardstick for the reads that fail
    // after the eject.
    CdPosition before = mscdex.cdPosition;
    EXPECT_EQ(before.diskSecond, 14);
    EXPECT_EQ(ReadVolumeSize(), 226500);
    EjectDisk();
    SentRequests().clear();
    ReadQChannel();
    ReadAudioDiskInfo();
    // The result is read from the control block whether or not the request succeeded, so a caller
    // gets the previous track's start and not zero.
    EXPECT_EQ(ReadTrackStart(5), 0x00040900u) << "the block still holds track 2's start";
    EXPECT_EQ(std::memcmp(&mscdex.cdPosition, &before, sizeof before), 0);
    EXPECT_EQ(mscdex.lastTrack, 12);
    ASSERT_EQ(SentRequests().size(), 3u) << "the Q-channel, the disk info, the track start";
    // 8002h is the error flag together with error code 2.
    for (const SentRequest& r : SentRequests())
        EXPECT_EQ(r.status, 0x8002) << "not ready";
    EXPECT_EQ(ReadVolumeSize(), 0) << "the driver answers 0 for no disc to read";
}

// Unlike a disc taken out later, there is no earlier answer that could linger here, so the results
// keep their zeros.
TEST_F(MscdexTest, WithoutADiscEverythingReadsZero) {
    MachineConfig config;
    config.cdDiscs.clear();
    Start(config);
    EXPECT_EQ(ReadVolumeSize(), 0);
    ReadQChannel();
    ReadAudioDiskInfo();
    EXPECT_EQ(mscdex.lastTrack, 0);
    EXPECT_EQ(mscdex.cdPosition.trackBcd, 0);
    EXPECT_EQ(mscdex.cdPosition.diskSecond, 0);
}

TEST_F(MscdexTest, WithoutMscdexNothingAnswers) {
    MachineConfig config;
    config.mscdexPresent = false;
    Start(config);
    EXPECT_FALSE(mscdex.cdromFound);
    for (uint8_t entry : mscdex.CdDriveTable)
        EXPECT_EQ(entry, 0);
    EXPECT_EQ(GetMscdexVersion(), 0);
    PlayRedBook(0x200);
    PlayFromDiskTime(1, 0);
    EXPECT_EQ(ReadVolumeSize(), 0);
    ReadQChannel();
    EXPECT_EQ(mscdex.cdPosition.diskSecond, 0);
    EXPECT_EQ(ReadTrackStart(1), 0u);
    EXPECT_TRUE(SentRequests().empty()) << "INT 2Fh function 15h goes unanswered";
}

TEST_F(MscdexTest, DriveListAndVersion) {
    MachineConfig config;
    config.cdDrives = "EF";
    config.mscdexVersion = 0x0217;
    Start(config);
    EXPECT_TRUE(mscdex.cdromFound);
    // The table holds DOS drive numbers counted from A = 0, and currentCdDrive is an index into
    // it.
    EXPECT_EQ(mscdex.CdDriveTable[0], 4);
    EXPECT_EQ(mscdex.CdDriveTable[1], 5);
    EXPECT_EQ(mscdex.CdDriveTable[2], 0);
    EXPECT_EQ(mscdex.cdDriveNumber, 4);
    EXPECT_EQ(GetMscdexVersion(), 0x0217);
    SelectCdDrive(1);
    EXPECT_EQ(mscdex.cdDriveNumber, 5);
    // An index past the listed drives falls back to the first one.
    SelectCdDrive(30);
    EXPECT_EQ(mscdex.currentCdDrive, 0);
    EXPECT_EQ(mscdex.cdDriveNumber, 4);

    config.cdDrives = "";
    Start(config);
    EXPECT_FALSE(mscdex.cdromFound) << "MSCDEX without drives";
}

TEST_F(MscdexTest, TrackStartPlaysOneMinuteThenTheDriveStops) {
    PlayRedBook(ReadTrackStart(1));
    EXPECT_EQ(LastPlay().count, 4500u);
    // One second before the end of the minute the drive must still play and one second after it
    // must have stopped, with the head exactly on sector 4500.
    SimAdvance(59 * 1000000);
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Playing);
    SimAdvance(2 * 1000000);
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Stopped);
    EXPECT_EQ(SimCdDrive('D').position, 4500u);
}

// The given time is used as HSG, so 10:00 is sector 45000; the Q-channel counts 150 sectors more
// and reports 10:02.
TEST_F(MscdexTest, PlayFromDiskTimeQChannelReadsTwoSecondsMore) {
    PlayFromDiskTime(10, 0);
    ReadQChannel();
    EXPECT_EQ(mscdex.cdPosition.diskMinute, 10);
    EXPECT_EQ(mscdex.cdPosition.diskSecond, 2);
}

TEST_F(MscdexTest, NothingLeftToPlayIsNotSent) {
    // HSG 50:18 is the lead-out, 150 sectors before the volume size.
    for (int seconds : {18, 19, 59}) {
        Start();
        PlayFromDiskTime(50, static_cast<uint16_t>(seconds));
        // At 50:18 the count is 226500 - 226350 - 150 = 0, and later starts would make it
        // negative. Only the volume size goes out, since a play must have at least one sector.
        EXPECT_EQ(Sent(), "03:08") << seconds;
    }
    Start();
    PlayFromDiskTime(50, 17);
    // One second before the lead-out, exactly its 75 sectors are left.
    EXPECT_EQ(LastPlay().count, 75u);
}

// Each half byte is one decimal digit, so 12h means 12 and not 18.
TEST(MscdexConversions, Bcd) {
    const struct {
        uint8_t bcd, number;
    } bcd[] = {{0x00, 0}, {0x09, 9}, {0x10, 10}, {0x12, 12}, {0x99, 99}};
    for (auto c : bcd)
        EXPECT_EQ(BcdToNumber(c.bcd), c.number) << int(c.bcd);
}

} // namespace
