// The raw cell dump the end-to-end harness compares with DOSBox's screens.
#include "host/launcher/cell_dump.h"
#include "host/launcher/options.h"
#include "host/sim/machine.h"
#include "host/sim/vga.h"
#include "host/sim/video.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The cast matters because `char` may be signed: a stored 0xFF would otherwise compare as -1
// rather than 255. The offset must lie inside the dump, since `operator[]` does not check it.
uint8_t Byte(const std::string& dump, size_t offset) {
    return static_cast<uint8_t>(dump[offset]);
}

TEST(CellDump, HeaderHoldsRowsCursorModeAndFreeMemory) {
    MachineConfig config;
    config.textRows = 50;
    // The header gives this figure in 16-byte units, low byte first: 0x12340 / 16 = 0x1234, so
    // byte 8 is 0x34 and byte 9 is 0x12.
    config.heapLimit = 0x12340;
    SimPowerOn(config);
    // Column first, then row, both from 0: bytes 5 and 6 keep that order, as the end-of-run test
    // below also shows. Row 41 lies on the screen because 50 rows were set.
    SimBiosSetCursorPosition(7, 41);
    std::string dump = CellDump();
    // 16 header bytes + 32768 cell bytes + 256 DAC entries of 3 bytes = 33552.
    ASSERT_EQ(dump.size(), 33552u);
    EXPECT_EQ(dump.substr(0, 4), "TVSD");
    EXPECT_EQ(Byte(dump, 4), 50);
    EXPECT_EQ(Byte(dump, 5), 7);
    EXPECT_EQ(Byte(dump, 6), 41);
    EXPECT_EQ(Byte(dump, 7), 3);
    EXPECT_EQ(Byte(dump, 8), 0x34);
    EXPECT_EQ(Byte(dump, 9), 0x12);
    for (size_t i = 10; i < 16; ++i)
        EXPECT_EQ(Byte(dump, i), 0) << i;
}

TEST(CellDump, CellsFollowTheHeaderAcrossTheWhole32KB) {
    SimPowerOn(MachineConfig{});
    // Even offsets hold characters and odd ones attributes, so these two bytes are one cell, an A
    // in yellow on blue.
    SimSetTextByte(0, 'A');
    SimSetTextByte(1, 0x1E);
    // The last byte of the text memory must land at 16 + 32767 = 32783, directly before the DAC
    // block.
    SimSetTextByte(32767, 0x5A);
    std::string dump = CellDump();
    EXPECT_EQ(Byte(dump, 16), 'A');
    EXPECT_EQ(Byte(dump, 17), 0x1E);
    EXPECT_EQ(Byte(dump, 16 + 32767), 0x5A);
}

TEST(CellDump, DacFollowsTheCellsAsSixBitComponents) {
    SimPowerOn(MachineConfig{});
    SimSetDacEntry(0, 1, 2, 3);
    // Components are cut to their low six bits, not clamped: 0xFF becomes 0x3F, 0x41 becomes 0x01
    // and 0x80 becomes 0x00.
    SimSetDacEntry(0x14, 0xFF, 0x41, 0x80);
    SimSetDacEntry(255, 63, 0, 62);
    std::string dump = CellDump();
    const size_t dac = 16 + 32768;
    // Entry number first, then red, green and blue. Entry 7 is not set above, so it checks the
    // palette left by power-on.
    const uint8_t expected[][4] = {
        {0x00, 1, 2, 3}, {0x14, 0x3F, 0x01, 0x00}, {0x07, 42, 42, 42}, {0xFF, 63, 0, 62}};
    // Entry 0x14, for instance, starts 20 * 3 = 60 bytes into the DAC block.
    for (const auto& entry : expected)
        for (int component = 0; component < 3; ++component)
            EXPECT_EQ(Byte(dump, dac + entry[0] * 3u + static_cast<size_t>(component)),
                      entry[1 + component])
                << int(entry[0]) << "/" << component;
}

TEST(CellDump, LauncherWritesTheEndOfRunScreen) {
    // `mkdtemp` writes the folder's real name over the X's, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tavlin-cells-XXXXXX";
    std::string path = std::string(mkdtemp(pattern)) + "/FINAL.SCR";
    std::string command = std::string(TAVLIN_BINARY) +
                          " --state=none --no-cd --dump-cells=" + path + " /v:7 /x >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // `std::system` returns a wait status, not an exit code; `WEXITSTATUS` has a meaning only
    // after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    // The refused parameter /x appears on the screen, yet the process still ends with 0.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream file(path, std::ios::binary);
    std::string dump((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(dump.size(), 33552u);
    // Row 3 (0-based 2): "Error in parameter (2: /x) !" in light red.
    const size_t row3 = 16 + 2 * 160;
    // A row takes 80 cells * 2 bytes = 160, so row 3 starts at 16 + 320 = 336. The message has 28
    // characters, which puts its "!" in cell 27.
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
    // The launcher keeps its own option to itself: /v:1 alone reaches the DOS program.
    EXPECT_EQ(options.dosParameters.size(), 1u);
    EXPECT_EQ(LaunchHelpText("tavlin", TavlinProgram).find("dump-cells"), std::string::npos);
    const char* empty[] = {"tavlin", "--dump-cells="};
    EXPECT_FALSE(ParseLaunchOptions(2, empty).error.empty());
}

TEST(CellDump, ShotsGoBesideTheFinalDump) {
    // The folder is kept and the file name replaced; the shot number is not padded with zeros.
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
    ASSERT_EQ(dump.size(), 33552u);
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
    // A file that cannot be opened reads as an empty string, which is how the absence of SHOT3.SCR
    // is checked below.
    auto read = [&](const char* name) {
        std::ifstream file(folder + "/" + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    };
    std::string first = read("SHOT1.SCR"), second = read("SHOT2.SCR");
    ASSERT_EQ(first.size(), 33552u);
    ASSERT_EQ(second.size(), 33552u);
    EXPECT_EQ(first.substr(0, 4), "TVSD");
    EXPECT_NE(first, second); // the probe shows the key it read
    EXPECT_TRUE(read("SHOT3.SCR").empty());
    for (const char* name : {"SHOT1.SCR", "SHOT2.SCR", "FINAL.SCR"})
        std::remove((folder + "/" + name).c_str());
}

} // namespace
