// Replacing a file: what a write answers for each kind of path, and a
// file written over time that is never finished leaves the old one as it
// was, with no new file beside it.
#include "host/files/file_replacing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test a new, empty directory of its own, so the number of entries in it shows exactly
// what a write left behind.
class FileReplacing : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the six X's, so this has to be a writable array,
        // and dir can be taken from it only after the call.
        char pattern[] = "/tmp/file-replacing-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // Runs even when SetUp failed at its assertion; dir is then empty, opendir finds nothing and
    // no name is removed.
    void TearDown() override {
        // The names are collected before the first removal, so the directory is not changed while
        // it is being read. Removing the link takes away the link itself, not the file it points
        // to.
        for (const std::string& name : Entries())
            std::remove((dir + "/" + name).c_str());
        rmdir((dir + "/folder").c_str());
        rmdir(dir.c_str());
    }
    // Leaves out only the two dot entries, so a leftover temporary is counted whatever its name.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        DIR* d = opendir(dir.c_str());
        while (const dirent* e = d != nullptr ? readdir(d) : nullptr)
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        if (d != nullptr)
            closedir(d);
        return names;
    }
    // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file is there.
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string dir;
};

TEST_F(FileReplacing, EachKindOfPathGetsItsResultAndLine) {
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    // The target exists and is a regular file, so a check that followed the link would not see a
    // reason to refuse it.
    ASSERT_EQ(symlink("/etc/passwd", (dir + "/link").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0700), 0);
    std::ofstream(dir + "/old") << "old";
    struct Case {
        std::string name;
        FileWrite result;
        std::string line; // after "cannot write PATH: "
    };
    const Case cases[] = {
        {"new", FileWrite::Done, ""},
        {"old", FileWrite::Done, ""},
        {"fifo", FileWrite::Refused,
         "it is a FIFO, not a regular file; name a new file or a regular file to replace"},
        {"link", FileWrite::Refused,
         "it is a symbolic link, not a regular file; name a new file or a regular file to "
         "replace"},
        {"folder", FileWrite::Refused,
         "it is a folder, not a file; name a new file or a regular file to replace"},
        {"missing/new", FileWrite::Failed, "No such file or directory"},
    };
    for (const Case& c : cases) {
        // error starts empty for each case, so no text is carried over from the case before.
        std::string path = dir + "/" + c.name, error;
        FileWrite result = ReplaceFile(path, "new", 0600, error);
        EXPECT_EQ(result, c.result) << c.name;
        if (result == FileWrite::Done)
            EXPECT_EQ(Read(path), "new") << c.name;
        else
            EXPECT_EQ(CannotWrite(path, result, error), "cannot write " + path + ": " + c.line);
    }
    // lstat describes the link itself; stat would follow it and S_ISLNK could never hold.
    struct stat link;
    ASSERT_EQ(lstat((dir + "/link").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));                     // left alone, not written through
    EXPECT_EQ(Entries().size(), 5u) << "no temporary left"; // new old fifo link folder
}

TEST_F(FileReplacing, AFileNeverFinishedLeavesTheOldOne) {
    std::string path = dir + "/rec.wav", error;
    std::ofstream(path) << "kept";
    {
        // The inner scope ends this object without a call to Finish, so its destructor has to
        // remove the unfinished file.
        FileReplacement file;
        ASSERT_EQ(file.Begin(path, 0644, error), FileWrite::Done);
        EXPECT_TRUE(file.Append("partial", 7));
        EXPECT_EQ(Entries().size(), 2u); // the new file beside the old
    }
    EXPECT_EQ(Read(path), "kept");
    EXPECT_EQ(Entries().size(), 1u);

    FileReplacement file;
    ASSERT_EQ(file.Begin(path, 0644, error), FileWrite::Done);
    EXPECT_TRUE(file.Append("xxxx body", 9));
    // Overwrites the first four of the nine bytes in place: "xxxx body" becomes "head body", with
    // the length unchanged.
    EXPECT_TRUE(file.WriteAt("head", 4, 0));
    EXPECT_EQ(file.Finish(true, error), FileWrite::Done);
    EXPECT_FALSE(file.Open());
    EXPECT_EQ(Read(path), "head body");
    EXPECT_EQ(Entries().size(), 1u);
}

// Finish renames only what was written whole, and only over a regular
// file: the path is looked at again before the rename.
TEST_F(FileReplacing, FinishRefusesAShortFileAndAPathThatChanged) {
    std::string path = dir + "/rec.wav", error;
    std::ofstream(path) << "kept";
    FileReplacement shortFile;
    ASSERT_EQ(shortFile.Begin(path, 0644, error), FileWrite::Done);
    // Finish(false) takes its reason from errno, so errno is set directly before the call, where
    // no other library call can change it.
    errno = ENOSPC;
    EXPECT_EQ(shortFile.Finish(false, error), FileWrite::Failed);
    EXPECT_EQ(error, "No space left on device");
    EXPECT_EQ(Read(path), "kept");

    FileReplacement changed;
    ASSERT_EQ(changed.Begin(path, 0644, error), FileWrite::Done);
    ASSERT_TRUE(changed.Append("new", 3));
    // Begin has already accepted the path as a regular file; swapping in a FIFO now means only a
    // second look in Finish can notice it.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_EQ(changed.Finish(true, error), FileWrite::Refused);
    EXPECT_EQ(error, "a FIFO, not a regular file");
    struct stat info;
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // The one entry is the FIFO. Both objects are still alive here, so a Finish that fails or
    // refuses has itself removed the new file, without waiting for the destructor.
    EXPECT_EQ(Entries().size(), 1u);
}

} // namespace
