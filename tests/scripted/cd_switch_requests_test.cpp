// The start-up drive listing and the '#' switches, run as the program.
#include "host/sim/cd_disc.h"
#include "host/sim/cd_drive.h"
#include "host/sim/interrupts.h"
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "mixer/app/command_line.h"
#include "mixer/app/tavlin.h"
#include "tests/scripted/cd_test_machine.h"
#include "tests/scripted/scripted_run.h"

namespace {

// Runs the whole program with a command tail and checks both the rows it prints and the requests
// it sends to the CD driver. Run powers the machine on, installs LoggingDriver and empties the log
// just before the start, so the log holds the requests of that run alone. Row trims trailing
// blanks, and a blank row comes out empty because npos + 1 is 0.
class CdSwitchRequestsTest : public CdMachine {
  protected:
    void Run(const std::string& tail, MachineConfig config = MachineConfig{}) {
        config.commandTail = tail;
        SimPowerOn(config);
        SimSetDeviceRequestHandler(LoggingDriver);
        SentRequests().clear();
        ASSERT_EQ(SimRun(TavlinMain), 0);
    }
    std::string Row(int row) {
        std::string text = SimRowText(row);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

TEST_F(CdSwitchRequestsTest, StartUpListsTheDrives) {
    MachineConfig config;
    config.cdDrives = "DE";
    Run(" /v:9", config);
    EXPECT_EQ(Row(2), " \xFE Looking for CD-ROM Drives: found D: E:");
    EXPECT_EQ(SimCellAttr(2, 2), 0x0D);
    EXPECT_EQ(Sent(), "03:0A") << "the disk info of drive 0";
    // The same switches on a machine without MSCDEX; Run powers on afresh, so nothing of the first
    // listing remains.
    config.mscdexPresent = false;
    Run(" /v:9", config);
    EXPECT_EQ(Row(2), " \xFE Looking for CD-ROM Drives: MSCDEX Not Found.");
}

TEST_F(CdSwitchRequestsTest, PlaySwitchClosesTheDoorAndPlaysTrackOne) {
    MachineConfig config;
    config.cdDiscs = {SimDefaultAudioDisc()};
    SimPowerOn(config);
    // The tray starts open, which gives #p a door to close.
    SimCdSetDrive('D', CdDriveState{SimDefaultAudioDisc(), true, CdAudio::Stopped, 0, 0});
    // The tray state lives in the drive, so run without a fresh power-on.
    SimSetCommandTail(" #p");
    SimSetDeviceRequestHandler(LoggingDriver);
    SentRequests().clear();
    ASSERT_EQ(SimRun(TavlinMain), 0);
    EXPECT_EQ(Row(3), " \xFE Start Playing Audio CD") << "it overwrote the door line";
    EXPECT_EQ(SimCellAttr(3, 3), 0x09);
    // In order: the start-up disk info, closing the tray, disk info again now that the disc is in,
    // the track info, and the play request.
    EXPECT_EQ(Sent(), "03:0A 0C:05 03:0A 03:0B 84");
    EXPECT_FALSE(SimCdDrive('D').trayOpen);
    EXPECT_EQ(SimCdDrive('D').audio, CdAudio::Playing);
    // One minute, 60 * 75 sectors from the start of track 1.
    EXPECT_EQ(SimCdDrive('D').end, 4500u);
}

TEST_F(CdSwitchRequestsTest, DoorStopAndResumeSwitches) {
    // The tails mix small and capital letters, as the switches accept both.
    const struct {
        const char* tail;
        const char* text;
        const char* sent;
    } cases[] = {
        {" #s", " \xFE Stop Playing Audio CD", "85"},
        {" #R", " \xFE Resume Playing Audio CD", "88"},
        {" #o", " \xFE Open CD-Drive Door", "0C:00"},
        {" #L", " \xFE Close CD-Drive Door", "0C:05"},
    };
    for (const auto& c : cases) {
        Run(c.tail);
        EXPECT_EQ(Row(3), c.text) << c.tail;
        // With that first entry gone, the rest of the log belongs to the switch.
        SentRequests().erase(SentRequests().begin()); // the start-up disk info
        EXPECT_EQ(Sent(), c.sent) << c.tail;
    }
    EXPECT_FALSE(SimCdDrive('D').trayOpen);
    Run(" #o");
    EXPECT_TRUE(SimCdDrive('D').trayOpen);
}

TEST_F(CdSwitchRequestsTest, DriveSwitchChoosesATableEntry) {
    MachineConfig config;
    config.cdDrives = "DE";
    config.cdDiscs = {SimDefaultAudioDisc(), SimDefaultAudioDisc()};
    // The switches act from left to right, so #o opens the door of the drive that #c1 has just
    // chosen.
    Run(" #c1 #o", config);
    EXPECT_EQ(Row(3), " \xFE Setting CD Drive 1 as actual (E:)");
    EXPECT_TRUE(SimCdDrive('E').trayOpen);
    EXPECT_FALSE(SimCdDrive('D').trayOpen);

    // The table has entries 0 and 1, so 9 falls back to entry 0 and the door of D opens.
    Run(" #c9 #o", config);
    EXPECT_EQ(Row(3), " \xFE Setting CD Drive 9 as actual (Not Found)");
    EXPECT_EQ(Row(4), " \xFE Choosing CD Drive 0!");
    EXPECT_TRUE(SimCdDrive('D').trayOpen);
}

TEST_F(CdSwitchRequestsTest, QuietSwitchOpensTheEnvironmentWithoutTheInfoWindow) {
    Run(" /v:9");
    EXPECT_TRUE(cdPlayer.cdInfoWindowShown) << "a drive was found";
    EXPECT_FALSE(InteractiveRequested());
    // #q opens the environment, left here with Esc.
    MachineConfig config;
    config.commandTail = " #q";
    ScriptedRun script(config);
    // The BIOS key word of Esc: scan code 01, character 1B.
    script.Key(0x011B);
    EXPECT_EQ(script.Run(), 0);
    EXPECT_FALSE(cdPlayer.cdInfoWindowShown);
    EXPECT_TRUE(InteractiveRequested());
}

TEST_F(CdSwitchRequestsTest, WithoutMscdexEverySharpSwitchIsAnError) {
    MachineConfig config;
    config.mscdexPresent = false;
    // Every switch is reported with its place in the tail, and the program still ends with 0, as
    // Run asserts.
    Run(" #p #c0 #q", config);
    EXPECT_EQ(Row(3), "Error in parameter (1: #p) !");
    EXPECT_EQ(Row(4), "Error in parameter (2: #c0) !");
    EXPECT_EQ(Row(5), "Error in parameter (3: #q) !");
    EXPECT_EQ(SimCellAttr(1, 3), 0x0C);
}

TEST_F(CdSwitchRequestsTest, MalformedSharpSwitchesAreErrors) {
    // The tail holds a #c without a number, one with a letter for it, an unknown letter and a bare
    // #. The errors do not end the parsing, so the valid #p after them still plays.
    Run(" #c #cx #x # #p");
    EXPECT_EQ(Row(3), "Error in parameter (1: #c) !");
    EXPECT_EQ(Row(4), "Error in parameter (2: #cx) !");
    EXPECT_EQ(Row(5), "Error in parameter (3: #x) !");
    EXPECT_EQ(Row(6), "Error in parameter (4: #) !");
    EXPECT_EQ(Row(7), " \xFE Start Playing Audio CD");
}

} // namespace
