/*
 * Checks how CUE sheet text becomes a disc of track starts and a lead-out, and which message a
 * refused sheet gives. Text cases go through ParseCueSheet with a sizer that answers from a map,
 * so no BIN file needs to exist. The file cases go through ReadCueSheet with real files in a
 * temporary folder. Expected positions are in sectors, 75 to the second, and messages are compared
 * as whole strings, so rewording one in the reader means changing it here too.
 */
#include "host/files/cd_image.h"
#include "host/files/cue_sheet_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

namespace {

// With 75 sectors to the second, the usual BIN of 30 * 75 * Audio bytes holds 30 seconds, or 2250
// whole sectors.
const uint64_t Audio = 2352; // bytes in an audio sector

// BIN files by name, for sheets parsed from text.
CueFileSizer Sizes(std::map<std::string, uint64_t> sizes) {
    // The map is captured by copy because the sizer outlives this call. A reference would dangle
    // once Sizes returns.
    return [sizes](const std::string& name, uint64_t& bytes, std::string& error) {
        auto found = sizes.find(name);
        if (found == sizes.end()) {
            // The parser must hand this text on unchanged: the sheet naming other.bin expects
            // exactly these words, with no line number put before them.
            error = "cannot read BIN file " + name;
            return false;
        }
        bytes = found->second;
        return true;
    };
}

// Parses a sheet that must succeed. The check is an EXPECT because gtest's ASSERT macros need a
// function that returns void. After a failure the caller still gets a disc, so tests assert the
// number of tracks before they index into them.
CdDisc Parse(const std::string& text, std::map<std::string, uint64_t> sizes) {
    CdDisc disc;
    std::string error;
    EXPECT_TRUE(ParseCueSheet(text, Sizes(sizes), disc, error)) << error;
    return disc;
}

// Parses a sheet that must fail and returns its message. The sheet is printed if it is wrongly
// accepted, which tells the rows of a table apart.
std::string ParseError(const std::string& text, std::map<std::string, uint64_t> sizes) {
    CdDisc disc;
    std::string error;
    EXPECT_FALSE(ParseCueSheet(text, Sizes(sizes), disc, error)) << text;
    EXPECT_TRUE(disc.tracks.empty()) << "a failed sheet gives no disc";
    return error;
}

const char* const ThreeTracks = "FILE \"disc.bin\" BINARY\n"
                                "  TRACK 01 AUDIO\n"
                                "    INDEX 01 00:00:00\n"
                                "  TRACK 02 AUDIO\n"
                                "    INDEX 01 00:12:00\n"
                                "  TRACK 03 AUDIO\n"
                                "    INDEX 01 00:20:00\n";

TEST(CueSheetTest, TrackStartsFromIndexOneAndTheLeadOutFromTheBinSize) {
    CdDisc disc = Parse(ThreeTracks, {{"disc.bin", 30 * 75 * Audio}});
    ASSERT_EQ(disc.tracks.size(), 3u);
    // The values of a CdTrack are the sector where the pause before it begins, the sector of its
    // INDEX 01, and whether it holds data. Without a pause the first two are equal.
    EXPECT_EQ(disc.tracks[0], (CdTrack{0, 0, false}));
    EXPECT_EQ(disc.tracks[1], (CdTrack{900, 900, false}));
    EXPECT_EQ(disc.tracks[2], (CdTrack{1500, 1500, false}));
    EXPECT_EQ(disc.leadOut, 2250u);
}

TEST(CueSheetTest, APartialLastSectorIsDropped) {
    // The extra 2351 bytes are one short of a sector, so the division must round down: rounding up
    // or to the nearest would give 2251.
    CdDisc disc = Parse(ThreeTracks, {{"disc.bin", 30 * 75 * Audio + 2351}});
    EXPECT_EQ(disc.leadOut, 2250u);
}

TEST(CueSheetTest, IndexZeroAndPregapMakeThePause) {
    CdDisc disc = Parse("FILE disc.bin BINARY\n"
                        "TRACK 01 AUDIO\n"
                        "INDEX 01 00:00:00\n"
                        "TRACK 02 AUDIO\n"
                        "INDEX 00 00:10:00\n"
                        "INDEX 01 00:12:00\n"
                        "TRACK 03 AUDIO\n"
                        "PREGAP 00:02:00\n"
                        "INDEX 01 00:20:00\n",
                        {{"disc.bin", 30 * 75 * Audio}});
    ASSERT_EQ(disc.tracks.size(), 3u);
    // INDEX 00 at 10 seconds puts the pause at 10 * 75 = 750, and INDEX 01 at 12 seconds the start
    // at 900. This pause is part of the BIN, so nothing after it moves.
    EXPECT_EQ(disc.tracks[1], (CdTrack{750, 900, false}));
    // PREGAP adds 2 * 75 = 150 sectors that the BIN does not hold. The pause begins at file sector
    // 1500, the track moves to 1650, and the lead-out moves with it from 2250 to 2400.
    EXPECT_EQ(disc.tracks[2], (CdTrack{1500, 1650, false})) << "the gap is silence, not file";
    EXPECT_EQ(disc.leadOut, 2400u);
}

TEST(CueSheetTest, DataTrackInAFileOfItsOwn) {
    // Times in a sheet count from the start of their own FILE, so the second file's tracks are
    // moved on by the sectors of the first. Lower-case keywords, CR LF line ends, REM and TITLE
    // must not disturb this.
    CdDisc disc = Parse("REM made by hand\r\n"
                        "file \"data.iso\" binary\r\n"
                        "  track 01 mode1/2048\r\n"
                        "    index 01 00:00:00\r\n"
                        "FILE \"audio.bin\" BINARY\r\n"
                        "  TITLE \"Songs\"\r\n"
                        "  TRACK 02 AUDIO\r\n"
                        "    INDEX 00 00:00:00\r\n"
                        "    INDEX 01 00:02:00\r\n"
                        "  TRACK 03 AUDIO\r\n"
                        "    INDEX 01 00:05:00\r\n",
                        {{"data.iso", 1000 * 2048}, {"audio.bin", 10 * 75 * Audio}});
    ASSERT_EQ(disc.tracks.size(), 3u);
    EXPECT_EQ(disc.tracks[0], (CdTrack{0, 0, true}));
    // The ISO holds 1000 sectors of 2048 bytes, so audio.bin begins at 1000. Its INDEX 01 at 2
    // seconds falls at 1000 + 150, and track 3 at 5 seconds falls at 1000 + 375.
    EXPECT_EQ(disc.tracks[1], (CdTrack{1000, 1150, false}));
    EXPECT_EQ(disc.tracks[2], (CdTrack{1375, 1375, false}));
    EXPECT_EQ(disc.leadOut, 1750u);
}

// The three bytes before FILE are a UTF-8 byte order mark, which must not become part of the first
// keyword.
TEST(CueSheetTest, MixedSectorSizesInOneFile) {
    // Track 1 holds 100 sectors of 2048 bytes, then audio follows in the same file.
    CdDisc disc = Parse("\xEF\xBB\xBF"
                        "FILE x.bin BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n"
                        "TRACK 02 AUDIO\nINDEX 01 00:01:25\n",
                        {{"x.bin", 100 * 2048 + 300 * Audio}});
    ASSERT_EQ(disc.tracks.size(), 2u);
    EXPECT_EQ(disc.tracks[1].start, 100u);
    // The first 100 sectors take 204800 bytes and the remaining 705600 make 300 audio sectors.
    // Dividing the whole file by 2352 would give 387 instead of 400.
    EXPECT_EQ(disc.leadOut, 400u);
}

TEST(CueSheetTest, MalformedSheetsGiveAClearError) {
    // The rows share this one BIN of 2250 sectors. An INDEX 01 at 00:30:00 is therefore exactly
    // its end and leaves the track no sector, which is refused just like 00:40:00 beyond it.
    const std::map<std::string, uint64_t> bin = {{"disc.bin", 30 * 75 * Audio}};
    const struct {
        const char* sheet;
        // The line number is that of the offending line, except for a missing INDEX 01: there it
        // is the line of the TRACK that lacks it, even when another track follows.
        const char* error;
    } cases[] = {
        {"", "no FILE in the sheet"},
        {"TRACK 01 AUDIO\n", "line 1: TRACK before any FILE"},
        {"FILE disc.bin BINARY\nINDEX 01 00:00:00\n", "line 2: INDEX or PREGAP before any TRACK"},
        {"FILE disc.bin BINARY\n", "line 1: FILE \"disc.bin\" has no TRACK"},
        {"FILE disc.bin WAVE\n", "line 1: FILE type WAVE is not supported (only BINARY)"},
        {"FILE \"disc.bin BINARY\n", "line 1: unclosed quote"},
        {"FILE disc.bin BINARY\nTRACK 02 AUDIO\n", "line 2: TRACK 02 out of order (expected 1)"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 03 AUDIO\n",
         "line 4: TRACK 03 out of order (expected 2)"},
        {"FILE disc.bin BINARY\nTRACK 01 CDG\n", "line 2: unknown track type CDG"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\n", "line 2: TRACK 1 has no INDEX 01"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 00 00:00:00\nTRACK 02 AUDIO\n"
         "INDEX 01 00:01:00\n",
         "line 2: TRACK 1 has no INDEX 01"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:60:00\n",
         "line 3: INDEX needs a number and a time mm:ss:ff"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:75\n",
         "line 3: INDEX needs a number and a time mm:ss:ff"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 0:0\n",
         "line 3: INDEX needs a number and a time mm:ss:ff"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:05:00\nINDEX 01 00:06:00\n",
         "line 4: INDEX 01 repeated or out of order"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 00 00:05:00\nINDEX 01 00:04:00\n",
         "line 4: INDEX 01 lies before INDEX 00"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:10:00\nTRACK 02 AUDIO\n"
         "INDEX 01 00:05:00\n",
         "line 5: track times must increase: TRACK 2 starts at or before TRACK 1"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:10:00\nTRACK 02 AUDIO\n"
         "INDEX 01 00:10:00\n",
         "line 5: track times must increase: TRACK 2 starts at or before TRACK 1"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nPREGAP 00:02:00\n",
         "line 4: PREGAP after INDEX"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nSESSION 2\n",
         "line 4: unknown keyword SESSION"},
        {"FILE other.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         "cannot read BIN file other.bin"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
         "INDEX 01 00:30:00\n",
         "FILE \"disc.bin\" ends before TRACK 2 starts"},
        {"FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
         "INDEX 01 00:40:00\n",
         "FILE \"disc.bin\" ends before TRACK 2 starts"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseError(c.sheet, bin), c.error) << c.sheet;
}

// The message names what was not understood: the stray word, or the track
// number no disc can hold.
TEST(CueSheetTest, ErrorsNameWhatWasNotUnderstood) {
    const std::map<std::string, uint64_t> bin = {{"disc.bin", 30 * 75 * Audio}};
    std::string hundredTracks = "FILE disc.bin BINARY\n";
    for (int t = 1; t <= 100; ++t) {
        char line[64];
        std::snprintf(line, sizeof line, "TRACK %02d AUDIO\nINDEX 01 00:%02d:%02d\n", t, t / 4,
                      t % 4 * 15);
        hundredTracks += line;
    }
    // Cutting just before track 100 leaves a sheet that must parse, so the limit is tested from
    // both sides.
    const std::string ninetyNine = hundredTracks.substr(0, hundredTracks.find("TRACK 100"));
    const char* const Start = "FILE disc.bin BINARY\nTRACK 01 AUDIO\n";
    // A number above 99 is reported as such before its order is looked at, and is quoted digit for
    // digit even when it has twenty digits. A padded 001 is a matter of form instead. In the
    // unquoted "my disc.bin", the second word is taken as the type, which makes BINARY the stray
    // one.
    const struct {
        std::string sheet;
        std::string error;
    } cases[] = {
        {hundredTracks, "line 200: TRACK 100: a disc holds at most 99 tracks"},
        {"FILE disc.bin BINARY\nTRACK 100 AUDIO\n",
         "line 2: TRACK 100: a disc holds at most 99 tracks"},
        {"FILE disc.bin BINARY\nTRACK 12345678901234567890 AUDIO\n",
         "line 2: TRACK 12345678901234567890: a disc holds at most 99 tracks"},
        {"FILE disc.bin BINARY\nTRACK 001 AUDIO\n", "line 2: TRACK needs a number and a type"},
        {"FILE disc.bin BINARY\nTRACK 1x AUDIO\n", "line 2: TRACK needs a number and a type"},
        {"FILE disc.bin BINARY\nTRACK 01\n", "line 2: TRACK needs a number and a type"},
        {"FILE disc.bin BINARY junk\n",
         "line 1: FILE takes a name and a type: stray word \"junk\" (a name with blanks goes in "
         "double quotes)"},
        {"FILE my disc.bin BINARY\n",
         "line 1: FILE takes a name and a type: stray word \"BINARY\" (a name with blanks goes "
         "in double quotes)"},
        {"FILE disc.bin\n", "line 1: FILE needs a name and a type"},
        {"FILE \"\" BINARY\n", "line 1: FILE needs a name and a type"},
        {std::string(Start) + "INDEX 01 00:00:00 junk\n",
         "line 3: INDEX takes a number and a time: stray word \"junk\""},
        {std::string(Start) + "PREGAP 00:02:00 00:01:00\n",
         "line 3: PREGAP takes a time: stray word \"00:01:00\""},
        {"FILE disc.bin BINARY\ntrack 01 audio extra\n",
         "line 2: TRACK takes a number and a type: stray word \"extra\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseError(c.sheet, bin), c.error) << c.sheet;
    // Ninety-nine tracks are a disc.
    EXPECT_EQ(Parse(ninetyNine, bin).tracks.size(), 99u);
}

// Sheets from Unix tools, from DOS and Windows, and from old Mac tools.
TEST(CueSheetTest, LinesEndInLfCrLfOrCr) {
    const std::map<std::string, uint64_t> bin = {{"disc.bin", 30 * 75 * Audio}};
    for (const char* end : {"\n", "\r\n", "\r"}) {
        std::string sheet = ThreeTracks;
        // The search goes on after the whole replacement. With CR LF, starting one character on
        // would find the LF just put in, and the loop would never end.
        for (size_t at = sheet.find('\n'); at != std::string::npos;
             at = sheet.find('\n', at + std::strlen(end)))
            sheet.replace(at, 1, end);
        CdDisc disc = Parse(sheet, bin);
        EXPECT_EQ(disc.tracks.size(), 3u) << sheet;
        EXPECT_EQ(disc.leadOut, 2250u);
        // Line numbers count CR LF as one line end.
        EXPECT_EQ(ParseError(sheet + "BOGUS" + end, bin), "line 8: unknown keyword BOGUS");
    }
}

// A sheet names files beside it or below it, never elsewhere.
TEST(CueSheetTest, FileNamesOutsideTheSheetsFolderAreRefused) {
    // Names that climb above the folder, start at the root, or end on a folder rather than a file
    // in it.
    const char* const Outside[] = {"../disc.bin",        "/usr/bin/bash", "../../usr/bin/bash",
                                   "sub/../../disc.bin", "sub/..",        ".."};
    for (const char* name : Outside) {
        std::string sheet = std::string("FILE \"") + name + "\" BINARY\nTRACK 01 AUDIO\n";
        // The sizer knows the name, so the refusal has to come from the name itself and not from a
        // BIN that cannot be found.
        EXPECT_EQ(ParseError(sheet, {{name, 30 * 75 * Audio}}),
                  std::string("line 1: FILE \"") + name +
                      "\" lies outside the sheet's folder; put the BIN beside the sheet (or in a "
                      "folder below it)");
    }
    // Two dots inside a longer name are plain characters; just a path part that is exactly ".."
    // leads upward.
    const char* const Inside[] = {"sub/disc.bin", "..disc.bin", "disc..bin", "./disc.bin"};
    for (const char* name : Inside) {
        std::string sheet =
            std::string("FILE \"") + name + "\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
        EXPECT_EQ(Parse(sheet, {{name, 30 * 75 * Audio}}).leadOut, 2250u) << name;
    }
}

TEST(CueSheetTest, RefusesWhatNoCdHolds) {
    EXPECT_EQ(ParseError(ThreeTracks, {{"disc.bin", 1ull << 40}}),
              "the disc is longer than a CD can hold (99:59:74)");
    // One byte over the limit. The text is blank, so the size has to be reported rather than the
    // missing FILE.
    EXPECT_EQ(ParseError(std::string(MaxCueSheetBytes + 1, ' '), {}), "too large for a CUE sheet");
    // The length is given because a std::string made from the literal alone would stop at the NUL
    // and lose the byte under test.
    EXPECT_EQ(ParseError(std::string("FILE a\0b BINARY\n", 16), {}), "not a text file");
    // The longest disc that still fits: 99:59:74 in Red Book time.
    uint64_t sectors = 100 * 60 * 75 - 150;
    EXPECT_EQ(Parse(ThreeTracks, {{"disc.bin", sectors * Audio}}).leadOut, sectors);
}

// Gives each test a folder of its own on disk, made before it and removed with its contents after
// it, also when an ASSERT ended the test early.
class CueFileTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The test's name in the path keeps tests of this fixture apart when they run at the same
        // time in separate processes.
        dir = std::filesystem::temp_directory_path() /
              ("tavlin-cue-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The unnamed stream is closed at the end of the statement, so the text has reached the
        // file before a test reads it.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // Returns the message alone, where empty text stands for success. The disc is the caller's, so
    // a test can look at what a failed read left in it.
    std::string Read(const std::string& name, CdDisc& disc) {
        std::string error;
        ReadCueSheet((dir / name).string(), disc, error);
        return error;
    }
};

TEST_F(CueFileTest, ReadsTheBinNextToTheSheet) {
    Write("disc.cue", ThreeTracks);
    // The sheet says just "disc.bin", so this passes only if the name is looked up from the
    // sheet's folder and not from the working directory.
    Write("disc.bin", std::string(30 * 75 * Audio, '\0'));
    CdDisc disc;
    EXPECT_EQ(Read("disc.cue", disc), "");
    EXPECT_EQ(disc.leadOut, 2250u);
    EXPECT_EQ(disc.tracks.size(), 3u);
}

// Walks one sheet through its failures in turn by changing what stands at the same paths: no
// sheet, no BIN, a folder in the BIN's place, then a FIFO. The order matters, as each step builds
// on the files left by the one before.
TEST_F(CueFileTest, FileProblemsNameTheFile) {
    CdDisc disc;
    std::string cue = (dir / "disc.cue").string();
    EXPECT_EQ(Read("disc.cue", disc), "CUE sheet " + cue + ": cannot open it");
    Write("disc.cue", ThreeTracks);
    EXPECT_EQ(Read("disc.cue", disc), "CUE sheet " + cue + ": cannot read BIN file " +
                                          (dir / "disc.bin").string() + ": no such file");
    std::filesystem::create_directory(dir / "disc.bin");
    EXPECT_EQ(Read("disc.cue", disc), "CUE sheet " + cue + ": cannot read BIN file " +
                                          (dir / "disc.bin").string() +
                                          ": it is a folder, not a file");
    // The folder must go first, since mkfifo fails on a path that exists.
    std::filesystem::remove(dir / "disc.bin");
    // Opening a FIFO to read normally waits for a writer, and none comes here. The reader has to
    // find out the kind of file without such an open, or this test hangs.
    ASSERT_EQ(mkfifo((dir / "disc.bin").c_str(), 0600), 0);
    EXPECT_EQ(Read("disc.cue", disc), "CUE sheet " + cue + ": cannot read BIN file " +
                                          (dir / "disc.bin").string() +
                                          ": it is a FIFO, not a regular file");
    Write("big.cue", std::string(MaxCueSheetBytes + 1, '\n'));
    EXPECT_EQ(Read("big.cue", disc),
              "CUE sheet " + (dir / "big.cue").string() + ": too large for a CUE sheet");
    // The same disc went through all the failed reads above, and none of them may leave tracks in
    // it.
    EXPECT_TRUE(disc.tracks.empty());
}

} // namespace
