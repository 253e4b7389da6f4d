// The '#' switches on a machine with CD-ROM drives.
#include "host/sim/machine.h"
#include "host/sim/video.h"
#include "mixer/app/tavlin.h"
#include "tests/scripted/sim_run.h"

#include <gtest/gtest.h>

namespace {

// Drive numbers in the switches count through this string from 0, so 0 is D:, 1 is E: and 9 has no
// drive.
MachineConfig TwoDrives() {
    MachineConfig config;
    config.cdDrives = "DE";
    return config;
}

TEST(CdSwitches, StartUpListsTheDrives) {
    RunProgram(TavlinMain, TwoDrives(), " /v:1");
    // The three escaped bytes are the UTF-8 form of the square that opens each message.
    EXPECT_EQ(ScreenText(2, 2), " \xE2\x96\xA0 Looking for CD-ROM Drives: found D: E:\n");
    EXPECT_EQ(SimCellAttr(2, 2), 0x0D);
}

TEST(CdSwitches, MessagesOfEachSwitch) {
    struct Case {
        const char* tail;
        const char* lines;
    } cases[] = {
        {" #c1", " \xE2\x96\xA0 Setting CD Drive 1 as actual (E:)\n"},
        {" #C0", " \xE2\x96\xA0 Setting CD Drive 0 as actual (D:)\n"},
        {" #c9", " \xE2\x96\xA0 Setting CD Drive 9 as actual (Not Found)\n"
                 " \xE2\x96\xA0 Choosing CD Drive 0!\n"},
        {" #s", " \xE2\x96\xA0 Stop Playing Audio CD\n"},
        {" #r", " \xE2\x96\xA0 Resume Playing Audio CD\n"},
        {" #o", " \xE2\x96\xA0 Open CD-Drive Door\n"},
        {" #l", " \xE2\x96\xA0 Close CD-Drive Door\n"},
        {" #p", " \xE2\x96\xA0 Start Playing Audio CD\n"},
        {" #cx", "Error in parameter (1: #cx) !\n"},
        {" #x", "Error in parameter (1: #x) !\n"},
        {" #", "Error in parameter (1: #) !\n"},
    };
    for (const Case& c : cases) {
        RunProgram(TavlinMain, TwoDrives(), c.tail);
        std::string lines = c.lines;
        // The newlines give the number of rows to compare: #c9 expects two, so rows 3 to 4 are
        // read, while the other cases read row 3 alone.
        int count = 0;
        for (char ch : lines)
            count += ch == '\n';
        EXPECT_EQ(ScreenText(3, 2 + count), lines) << c.tail;
    }
    // The loop's last run left an error on the screen, so a valid switch is run again before its
    // colour is checked.
    RunProgram(TavlinMain, TwoDrives(), " #s");
    EXPECT_EQ(SimCellAttr(2, 3), 0x09); // light blue
}

TEST(CdSwitches, WithoutMscdexEverySharpSwitchIsAnError) {
    MachineConfig config;
    config.mscdexPresent = false;
    for (const char* tail : {" #s", " #c0", " #q", " #l"}) {
        RunProgram(TavlinMain, config, tail);
        // Searching with rfind from position 0 matches only at the start, so this is a prefix test
        // and the differing switch text after '#' does not matter.
        EXPECT_EQ(ScreenText(3, 3).rfind("Error in parameter (1: #", 0), 0u) << tail;
    }
}

} // namespace
