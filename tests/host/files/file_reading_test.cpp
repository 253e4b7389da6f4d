#include "host/files/file_reading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

const size_t Cap = 64;

class FileReadingTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() /
            ("tavlin-reading-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// What a read answers, the words it gives and the bytes it leaves, for each
// kind of thing at the path; none of them may hang (the FIFO has no writer).
TEST_F(FileReadingTest, AnswersWhatIsThere) {
    std::ofstream(dir / "full", std::ios::binary) << std::string(Cap, 'x');
    std::ofstream(dir / "over", std::ios::binary) << std::string(Cap + 1, 'x');
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        FileRead read;
        std::string error;
        size_t bytes;
    } cases[] = {
        {(dir / "full").string(), FileRead::Done, "", Cap},
        {(dir / "over").string(), FileRead::TooLarge, "larger than 64 bytes", 0},
        {(dir / "none").string(), FileRead::Missing, "", 0},
        {(dir / "folder").string(), FileRead::Refused, "a folder, not a file", 0},
        {(dir / "fifo").string(), FileRead::Refused, "a FIFO, not a regular file", 0},
        // Its size says 0; only reading finds it is larger.
        {"/proc/self/status", FileRead::TooLarge, "larger than 64 bytes", 0},
    };
    for (const Case& c : cases) {
        std::string bytes = "left over", error;
        EXPECT_EQ(ReadRegularFile(c.path, Cap, bytes, error), c.read) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        if (c.read == FileRead::Done) {
            EXPECT_EQ(bytes.size(), c.bytes) << c.path;
        }
    }
}

} // namespace
