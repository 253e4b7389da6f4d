// The raw cell dump the end-to-end harness compares with DOSBox's screens.
#include "host/launcher/launcher_cell_dump.h"
#include "host/launcher/launcher_options.h"
#include "host/sim/sim.h"
#include "host/sim/sim_devices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A plain char may be signed, so without the cast a byte such as 0xDB could compare as a negative
// number.
uint8_t Byte(const std::string& dump, size_t offset) {
    return static_cast<uint8_t>(dump[offset]);
}

TEST(CellDump, HeaderHoldsRowsCursorModeAndFreeMemory) {
    MachineConfig config;
    config.textRows = 50;
    config.heapLimit = 0x12340;
    SimPowerOn(config);
    // Column 7 and row 41, both counted from 0; the header keeps them in that order at bytes 5 and
    // 6. Row 41 exists only because the screen has 50 rows.
    SimBiosSetCursorPosition(7, 41);
    std::string dump = CellDump();
    // 16 header bytes plus 32768 bytes of text memory.
    ASSERT_EQ(dump.size(), 32784u);
    EXPECT_EQ(dump.substr(0, 4), "TVSD");
    EXPECT_EQ(Byte(dump, 4), 50);
    EXPECT_EQ(Byte(dump, 5), 7);
    EXPECT_EQ(Byte(dump, 6), 41);
    EXPECT_EQ(Byte(dump, 7), 3);
    // The heap limit is stored in 16-byte paragraphs, low byte first: 0x12340 / 16 = 0x1234, so
    // 0x34 comes before 0x12.
    EXPECT_EQ(Byte(dump, 8), 0x34);
    EXPECT_EQ(Byte(dump, 9), 0x12);
    for (size_t i = 10; i < 16; ++i)
        EXPECT_EQ(Byte(dump, i), 0) << i;
}

TEST(CellDump, CellsFollowTheHeaderAcrossTheWhole32KB) {
    SimPowerOn(MachineConfig{});
    SimSetTextByte(0, 'A');
    SimSetTextByte(1, 0x1E);
    // The last byte of text memory lands at 16 + 32767 = 32783, the last byte of the dump, so a
    // copy that stops early shows here.
    SimSetTextByte(32767, 0x5A);
    std::string dump = CellDump();
    EXPECT_EQ(Byte(dump, 16), 'A');
    EXPECT_EQ(Byte(dump, 17), 0x1E);
    EXPECT_EQ(Byte(dump, 16 + 32767), 0x5A);
}

TEST(CellDump, LauncherWritesTheEndOfRunScreen) {
    // mkdtemp writes the folder's real name over the X's, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/tavlin-cells-XXXXXX";
    std::string path = std::string(mkdtemp(pattern)) + "/FINAL.SCR";
    std::string command = std::string(TAVLIN_BINARY) +
                          " --state=none --no-cd --dump-cells=" + path + " /v:7 /x >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // std::system answers a wait status, not an exit code; WEXITSTATUS means something only once
    // WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream file(path, std::ios::binary);
    // istreambuf_iterator hands over raw bytes; a formatted read would skip whitespace and lose
    // the 0x20 of blank cells, shifting every offset after them.
    std::string dump((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(dump.size(), 32784u);
    // Row 3 (0-based 2): "Error in parameter (2: /x) !" in light red.
    const size_t row3 = 16 + 2 * 160;
    // A row is 80 cells of character and attribute, 160 bytes, so this one starts at 16 + 320 =
    // 336. The message has 28 characters, which puts its '!' at cell 27, byte 336 + 54 = 390.
    EXPECT_EQ(Byte(dump, row3), 'E');
    EXPECT_EQ(Byte(dump, row3 + 1), 0x0C);
    EXPECT_EQ(Byte(dump, row3 + 2 * 27), '!');
    // The listing ends on row 11; the cursor stands at column 1 of row 12.
    EXPECT_EQ(Byte(dump, 5), 0);
    EXPECT_EQ(Byte(dump, 6), 11);
    std::remove(path.c_str());
}

TEST(CellDump, OptionIsParsedButNotListedInTheHelp) {
    const char* argv[] = {"tavlin", "--dump-cells=/tmp/x.scr", "/v:1"};
    LaunchOptions options = ParseLaunchOptions(3, argv);
    EXPECT_TRUE(options.error.empty());
    EXPECT_EQ(options.cellDumpPath, "/tmp/x.scr");
    // Only /v:1 is left for the DOS program; the launcher keeps its own option to itself.
    EXPECT_EQ(options.dosParameters.size(), 1u);
    EXPECT_EQ(LaunchHelpText("tavlin").find("dump-cells"), std::string::npos);
    const char* empty[] = {"tavlin", "--dump-cells="};
    EXPECT_FALSE(ParseLaunchOptions(2, empty).error.empty());
}

// The shot's name replaces the last part of the path and keeps the folder, if there is one. The
// number is written without padding.
TEST(CellDump, ShotsGoBesideTheFinalDump) {
    EXPECT_EQ(ShotDumpPath("/tmp/run/host/FINAL.SCR", 1), "/tmp/run/host/SHOT1.SCR");
    EXPECT_EQ(ShotDumpPath("FINAL.SCR", 12), "SHOT12.SCR");
}

TEST(CellDump, LauncherWritesACellDumpAtEachShot) {
    char pattern[] = "/tmp/tavlin-cells-XXXXXX";
    std::string folder = mkdtemp(pattern);
    std::string command = std::string(TAVLIN_BINARY) +
                          " --state=none --no-cd --keys=\"shot\" --dump-cells=" + folder +
                          "/FINAL.SCR /v:3 /? >/dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream file(folder + "/FINAL.SCR", std::ios::binary);
    std::string dump((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(dump.size(), 32784u);
    // A command-line run never waits for a key, so the shot never comes.
    std::ifstream shot(folder + "/SHOT1.SCR");
    EXPECT_FALSE(shot.good());
    std::remove((folder + "/FINAL.SCR").c_str());
}

TEST(CellDump, ShotsOfAWaitingProgramAreDumpedInOrder) {
    char pattern[] = "/tmp/tavlin-cells-XXXXXX";
    std::string folder = mkdtemp(pattern);
    std::string command = std::string(IDLE_PROBE_BINARY) +
                          " --state=none --keys=\"shot a shot Esc\" --dump-cells=" + folder +
                          "/FINAL.SCR >/dev/null 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // A file that can't be opened reads as an empty string, so the size checks below also catch a
    // shot that was never written, and an empty SHOT3.SCR means that no third one was.
    auto read = [&](const char* name) {
        std::ifstream file(folder + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    };
    std::string first = read("SHOT1.SCR"), second = read("SHOT2.SCR");
    ASSERT_EQ(first.size(), 32784u);
    ASSERT_EQ(second.size(), 32784u);
    EXPECT_EQ(first.substr(0, 4), "TVSD");
    EXPECT_NE(first, second); // the probe shows the key it read
    EXPECT_TRUE(read("SHOT3.SCR").empty());
    for (const char* name : {"SHOT1.SCR", "SHOT2.SCR", "FINAL.SCR"})
        std::remove((folder + "/" + name).c_str());
}

} // namespace
