// The machine state file against what a hostile or careless user can put
// in its way: things that are not regular files, planted links, no usable
// base folder, an unreadable file, and two runs of one machine at once.
#include "host/launcher/machine_state.h"
#include "host/launcher/state_keeping.h"
#include "host/launcher/state_lock.h"
#include "host/launcher/state_place.h"
#include "host/sim/machine.h"
#include "host/sim/sound_card.h"
#include "host/terminal/png_shot.h"
#include "tests/scripted/tavlin_launch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, declared by hand so that Spawn can pass it on and its children run with
// the same variables as the test program.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that is absent or cannot be opened comes back as an empty string, not as a failure. A
// test that depends on real content has to check for that itself, as
// AnUnreadableFileIsReportedAndKept does.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces what was there. The unnamed stream is closed at the end of the statement, so a run
// launched on the next line sees the whole text.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives each test a fresh folder. state is only a name at first: nothing exists there until a test
// plants something or a run saves. victim is a real file that planted links point to; if anything
// wrote through such a link, it would no longer read "precious".
class StateKeepingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tavlin-keeping-XXXXXX";
        dir = mkdtemp(pattern);
        state = dir + "/machine.state";
        victim = dir + "/victim";
        WriteText(victim, "precious\n");
    }
    // remove_all deletes a symbolic link itself and not its target, so a link left by a test takes
    // nothing outside the folder with it.
    void TearDown() override { fs::remove_all(dir); }
    std::string dir, state, victim;
};

// plant makes one kind of object at path and tells whether it could. what is the wording expected
// in the refusal, and kind the file type that lstat must still find after the run.
struct Planted {
    const char* what;
    bool (*plant)(const std::string& path, const std::string& victim);
    mode_t kind;
};

const Planted Targets[] = {
    {"a FIFO",
     [](const std::string& p, const std::string&) { return mkfifo(p.c_str(), 0600) == 0; },
     S_IFIFO},
    {"a folder",
     [](const std::string& p, const std::string&) { return mkdir(p.c_str(), 0700) == 0; }, S_IFDIR},
    {"a symbolic link",
     [](const std::string& p, const std::string& v) { return symlink(v.c_str(), p.c_str()) == 0; },
     S_IFLNK},
    // The null device's numbers, under a name of the test's own (root only).
    {"a device",
     [](const std::string& p, const std::string&) {
         return mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     },
     S_IFCHR},
};

TEST_F(StateKeepingTest, WhatIsNoRegularFileIsRefusedAndLeftAlone) {
    for (const Planted& target : Targets) {
        // Clears the object of the round before; for the link this removes the link and leaves
        // victim. In the first round nothing is there, which remove_all counts as zero removals
        // and not as an error.
        fs::remove_all(state);
        if (!target.plant(state, victim)) {
            EXPECT_NE(geteuid(), 0u) << target.what; // only a device needs root
            continue;
        }
        LaunchOutput out = Launch("--no-cd --state=" + state + " /v:7");
        EXPECT_EQ(out.exitCode, 2) << target.what;
        // The whole output is compared, so one extra line would fail the round. The folder's text
        // ends in "is a folder, not a file; use ...", the others say "not a regular file".
        EXPECT_EQ(out.text, "tavlin: the machine state " + state + " is " + target.what +
                                (target.kind == S_IFDIR ? ", not a file" : ", not a regular file") +
                                "; use --state=none to keep nothing\n");
        struct stat info;
        // lstat looks at the name itself. stat would follow the planted link and report victim's
        // regular file, which would hide whether the link is still there.
        ASSERT_EQ(lstat(state.c_str(), &info), 0) << target.what;
        EXPECT_EQ(info.st_mode & S_IFMT, target.kind) << target.what;
    }
    EXPECT_EQ(ReadText(victim), "precious\n");
}

// The same device numbers under another name are refused above, while the path /dev/null is
// accepted as a way to ask for no state. BeginKeeping therefore succeeds, and the empty path with
// saveAtEnd unset tells that nothing will be written.
TEST_F(StateKeepingTest, DevNullKeepsNothing) {
    LaunchOptions options;
    options.statePath = "/dev/null";
    StateKeeping keeping;
    std::string error;
    EXPECT_TRUE(BeginKeeping(
        options, false, keeping, [](const std::string&) {}, error));
    EXPECT_EQ(keeping.path, "");
    EXPECT_FALSE(keeping.saveAtEnd);
}

TEST_F(StateKeepingTest, LinksPlantedAtTheTemporaryNamesAreNotFollowed) {
    // SaveMachineState runs inside this process, so its temporaries would carry this pid. With pid
    // 1234 the links sit at machine.state.tmp1234, .tmp1234-0 and .tmp1234-1.
    std::string pid = std::to_string(getpid());
    for (const std::string& suffix : {".tmp" + pid, ".tmp" + pid + "-0", ".tmp" + pid + "-1"})
        ASSERT_EQ(symlink(victim.c_str(), (state + suffix).c_str()), 0);
    SimPowerOn(MachineConfig{});
    SimSetMixerRegister(0x22, 0x99);
    std::string message;
    // The save has to succeed in spite of the links: an occupied temporary name is no reason to
    // lose the state, and victim must keep its text.
    ASSERT_TRUE(SaveMachineState(state, message)) << message;
    EXPECT_EQ(ReadText(victim), "precious\n");
    // Switches the machine on afresh before loading, so that the check below does not simply read
    // back the register write made above.
    SimPowerOn(MachineConfig{});
    EXPECT_EQ(LoadMachineState(state, message), StateLoad::Loaded);
    EXPECT_EQ(SimMixerRegister(0x22), 0x99);
}

TEST_F(StateKeepingTest, AShotNeverWritesThroughALink) {
    uint8_t dac[768] = {};
    const uint8_t pixels[4] = {};
    std::string shot = dir + "/shot-001.png", error;
    // This link sits at a temporary name built from the test's pid, where the shot has to be
    // written all the same. The link further down sits at the final name, and there the shot is
    // refused with a reason.
    ASSERT_EQ(symlink(victim.c_str(), (shot + ".tmp" + std::to_string(getpid()) + "-0").c_str()),
              0);
    EXPECT_TRUE(WritePngShot(shot, 2, 2, pixels, dac, error)) << error;
    EXPECT_TRUE(WritePngShot(shot, 2, 2, pixels, dac, error)) << error; // replaces its own
    ASSERT_EQ(symlink(victim.c_str(), (dir + "/shot-002.png").c_str()), 0);
    EXPECT_FALSE(WritePngShot(dir + "/shot-002.png", 2, 2, pixels, dac, error));
    EXPECT_NE(error.find("a symbolic link"), std::string::npos) << error;
    EXPECT_EQ(ReadText(victim), "precious\n");
}

// One setting of the two variables and the path DefaultStatePath must give for it. An empty string
// means the variable is set but empty, which is a separate case from unset.
struct Environment {
    const char* xdgStateHome; // nullptr: unset
    const char* home;
    const char* path; // nullptr: no state
};

// XDG_STATE_HOME is used when it is absolute and not the root; otherwise HOME with /.local/state
// added, under the same conditions; otherwise there is no path. So "relative" falls back to
// /home/u, "/tmp/.." counts as the root because it resolves to it, and "/home//u/./" is tidied to
// /home/u before the rest is added.
const Environment Environments[] = {
    {nullptr, "/home/u", "/home/u/.local/state/tavlin/machine.state"},
    {"/x/state", "/home/u", "/x/state/tavlin/machine.state"},
    {"relative", "/home/u", "/home/u/.local/state/tavlin/machine.state"},
    {"", "", nullptr},
    {nullptr, nullptr, nullptr},
    {nullptr, "", nullptr},
    {"", "relative", nullptr},
    {nullptr, "/", nullptr},
    // The root folder however it is spelt, and bases spelt loosely.
    {nullptr, "//", nullptr},
    {nullptr, "/.", nullptr},
    {nullptr, "/./", nullptr},
    {nullptr, "///", nullptr},
    {nullptr, "/..", nullptr},
    {nullptr, "/tmp/..", nullptr},
    {"/", "/home/u", "/home/u/.local/state/tavlin/machine.state"},
    {"/tmp/../", nullptr, nullptr},
    {"/x/state/", "/home/u", "/x/state/tavlin/machine.state"},
    {nullptr, "/home//u/./", "/home/u/.local/state/tavlin/machine.state"},
};

// setenv needs a real string, so a null value has to go to unsetenv instead.
void SetOrUnset(const char* name, const char* value) {
    if (value != nullptr)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEST(StatePlace, FollowsTheXdgRuleAndNeverARelativeOrRootPath) {
    // Copied before the loop, because the pointer from getenv may no longer be valid once setenv
    // or unsetenv has run.
    std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    for (const Environment& e : Environments) {
        SetOrUnset("XDG_STATE_HOME", e.xdgStateHome);
        SetOrUnset("HOME", e.home);
        std::string path, message;
        bool found = DefaultStatePath(path, message);
        EXPECT_EQ(found, e.path != nullptr) << path;
        // path is new and empty in each round, so a refusal must also leave it empty.
        EXPECT_EQ(path, e.path != nullptr ? e.path : "");
        if (!found) {
            EXPECT_EQ(message,
                      "no machine state is kept: neither XDG_STATE_HOME nor HOME names a folder");
        }
    }
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(StatePlace, ARunWithoutHomeSaysSoOnceAndWritesNothing) {
    char pattern[] = "/tmp/tavlin-nohome-XXXXXX";
    std::string dir = mkdtemp(pattern);
    // The second argument is shell text put in front of the command. The run starts inside the
    // empty folder, so a state file written relative to the working directory would turn up in
    // dir.
    LaunchOutput out = Launch("--no-cd /v:7", "cd " + dir + " && HOME= XDG_STATE_HOME=");
    EXPECT_EQ(out.exitCode, 0);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // output begins with this line. What the run prints after it is not compared.
    EXPECT_EQ(
        out.text.rfind(
            "tavlin: no machine state is kept: neither XDG_STATE_HOME nor HOME names a folder\n",
            0),
        0u)
        << out.text;
    EXPECT_TRUE(fs::is_empty(dir));
    fs::remove_all(dir);
}

// When the default place cannot be used, the run goes on without state and ends with 0. A device
// named outright with --state ends the run with 2 instead, as tested above. The message names the
// wanted file first and then the part of its path that is in the way.
TEST(StatePlace, AFolderThatIsNoFolderIsNamedInOneLine) {
    LaunchOutput out = Launch("--no-cd /v:7", "XDG_STATE_HOME=/dev/null");
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.text.rfind("tavlin: cannot create the folder for /dev/null/tavlin/machine.state: "
                             "/dev/null is a device, not a folder; no machine state is kept\n",
                             0),
              0u)
        << out.text;
}

// For root this is a command prefix that gives up user, group and supplementary groups before the
// run starts. Other users get an empty prefix, because the permission bits already bind them.
std::string AsNobody() {
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

// Root reads every file, so the run that must not read it runs as nobody.
TEST_F(StateKeepingTest, AnUnreadableFileIsReportedAndKept) {
    Launch("--no-cd --state=" + state + " /v:7");
    std::string before = ReadText(state);
    ASSERT_FALSE(before.empty());
    chmod(state.c_str(), 0);
    // Lets the run as nobody create files in the folder, so that the state file's own mode is what
    // stands in its way.
    chmod(dir.c_str(), 0777);
    std::string asNobody = AsNobody();
    // The first run leaves a lock that belongs to the user of this test. It is removed so that a
    // run as nobody can create its own.
    fs::remove(state + ".lock");
    LaunchOutput out = Launch("--no-cd --state=" + state + " /v:3", asNobody);
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.text.rfind("tavlin: machine state " + state +
                                 " cannot be read (Permission denied); starting from power-on "
                                 "defaults, the file is kept as it is\n",
                             0),
              0u)
        << out.text;
    // ReadText needs the permission back: with mode 0 a plain user would get an empty string and
    // the comparison would fail.
    chmod(state.c_str(), 0600);
    EXPECT_EQ(ReadText(state), before);
}

// A folder the run cannot write: the run reads the state, says in one line
// that it keeps nothing, and runs; with or without a lock file there.
TEST_F(StateKeepingTest, AFolderTheRunCannotWriteIsReadAndKeptAsItIs) {
    Launch("--no-cd --state=" + state + " /v:3");
    // The order matters: the first launch leaves a lock file, which the first round uses and the
    // second removes.
    for (bool withLock : {true, false}) {
        if (!withLock)
            fs::remove(state + ".lock");
        chmod(state.c_str(), 0644);
        chmod((state + ".lock").c_str(), 0644);
        // Without write permission on the folder no name can be created in it, neither a temporary
        // nor a missing lock, while the files in it can still be read.
        chmod(dir.c_str(), 0555);
        std::string before = ReadText(state);
        LaunchOutput out = Launch("--no-cd --state=" + state + " /l:5", AsNobody());
        // Given back before the checks, so that the next round can remove the lock and TearDown
        // can empty the folder even when a check fails.
        chmod(dir.c_str(), 0700);
        EXPECT_EQ(out.exitCode, 0) << out.text;
        EXPECT_EQ(out.text.rfind("tavlin: the machine state " + state +
                                     " cannot be kept (Permission denied); this run saves "
                                     "nothing\n",
                                 0),
                  0u)
            << out.text;
        // This run was given only /l:5, so the 3 shown here must come from the state that the
        // first launch saved.
        EXPECT_NE(out.text.find("  Master Volume     3   3\n"), std::string::npos) << out.text;
        EXPECT_EQ(ReadText(state), before);
    }
}

// A save that fails (here a file size limit, as a full disk would) loses
// the run's update: one line and exit code 4.
TEST_F(StateKeepingTest, AFailedSaveIsOneLineAndExitCodeFour) {
    // With XFSZ ignored, a write past the limit fails with "File too large"; left at its default,
    // the signal would kill the run before it could report anything. A limit of 0 makes the first
    // byte written to a file fail.
    LaunchOutput out = Launch("--no-cd --state=" + state + " /v:3", "trap '' XFSZ; ulimit -f 0;");
    EXPECT_EQ(out.exitCode, 4) << out.text;
    EXPECT_EQ(out.text.rfind("tavlin: cannot write " + state + ": File too large\n", 0), 0u)
        << out.text;
    // The final name must not appear at all, not even as an empty file that a later run would try
    // to load.
    EXPECT_FALSE(fs::exists(state));
}

// refusal is the part of the message that follows "the lock ... is ", so it holds both what was
// found and why it will not do.
struct PlantedLock {
    const char* what;
    bool (*plant)(const std::string& lock, const std::string& victim);
    const char* refusal;
};

// A hard link to victim is a regular file by its type, so the type cannot give it away; the number
// of names does, which is 2 here.
const PlantedLock Locks[] = {
    {"a hard link",
     [](const std::string& l, const std::string& v) { return link(v.c_str(), l.c_str()) == 0; },
     "a file with 2 names (a hard link)"},
    {"a symbolic link",
     [](const std::string& l, const std::string& v) { return symlink(v.c_str(), l.c_str()) == 0; },
     "a symbolic link, not a regular file"},
    {"a FIFO",
     [](const std::string& l, const std::string&) { return mkfifo(l.c_str(), 0600) == 0; },
     "a FIFO, not a regular file"},
};

// The lock is only ever written in place, and only when it is a file of
// one name: another name of it never loses its contents.
TEST_F(StateKeepingTest, ALockThatLeadsElsewhereIsRefusedAndLeftAlone) {
    for (const PlantedLock& planted : Locks) {
        // Removes the name planted in the round before. victim keeps its own name, whichever kind
        // of link pointed to it.
        fs::remove(state + ".lock");
        ASSERT_TRUE(planted.plant(state + ".lock", victim)) << planted.what;
        LaunchOutput out = Launch("--no-cd --state=" + state + " /v:3");
        EXPECT_EQ(out.exitCode, 2) << planted.what;
        EXPECT_EQ(out.text, "tavlin: the lock " + state + ".lock is " + planted.refusal +
                                "; remove it, or use --state=none to keep nothing\n");
        EXPECT_EQ(ReadText(victim), "precious\n") << planted.what;
        // The refusal has to come before anything is saved, so there is no state file either.
        EXPECT_FALSE(fs::exists(state));
    }
}

// The record is read after the run has ended, so it must outlast its holder at its full length of
// 32 characters. An emptied file would give 0.
TEST_F(StateKeepingTest, TheLockIsNeverTruncated) {
    Launch("--no-cd --state=" + state + " /v:3");
    std::string record = ReadText(state + ".lock");
    EXPECT_EQ(record.size(), 32u) << record; // the holder's record, written in place
    EXPECT_NE(record.find(" unattended "), std::string::npos) << record;
}

// A run killed while it saved leaves its temporary; the next holder of the
// lock removes those of processes that are gone, and nothing else.
TEST_F(StateKeepingTest, TemporariesOfDeadRunsAreRemoved) {
    // Makes a pid that was real and is now gone. The wait is needed: an ended child that nobody
    // has waited for still counts as an existing process. _exit leaves the child without running
    // the test program's exit handlers.
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    std::string dead = state + ".tmp" + std::to_string(child) + "-0";
    std::string living = state + ".tmp" + std::to_string(getpid()) + "-3";
    // Names that must stay: one of a living process, one with no number where the pid belongs, one
    // without the part after the dash, and one that belongs to another state file.
    std::string others[] = {living, state + ".tmpx-0", state + ".tmp" + std::to_string(child),
                            dir + "/other.state.tmp" + std::to_string(child) + "-0"};
    WriteText(dead, "half");
    for (const std::string& other : others)
        WriteText(other, "keep");
    std::string deadLink = state + ".tmp" + std::to_string(child) + "-1";
    ASSERT_EQ(symlink(victim.c_str(), deadLink.c_str()), 0);
    EXPECT_EQ(Launch("--no-cd --state=" + state + " /v:3").exitCode, 0);
    EXPECT_FALSE(fs::exists(dead));
    for (const std::string& other : others)
        EXPECT_EQ(ReadText(other), "keep") << other;
    EXPECT_TRUE(fs::is_symlink(deadLink)); // not a file of ours: left alone
    EXPECT_EQ(ReadText(victim), "precious\n");
}

// Starts the program and returns at once, so that two runs can overlap. The caller supplies the
// program name as the first argument and passes the pid to Wait, which also collects the ended
// process.
pid_t Spawn(const std::vector<std::string>& arguments) {
    // The pointers borrow the strings in arguments, which have to stay alive until the spawn call
    // returns. The list must end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    posix_spawn(&pid, TAVLIN_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A run killed by a signal gives -1, so it cannot pass for one that ended with 0.
int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The two updates a pair makes: the master volume and the line-in level.
std::pair<uint8_t, uint8_t> KeptLevels(const std::string& state) {
    SimPowerOn(MachineConfig{});
    std::string message;
    EXPECT_EQ(LoadMachineState(state, message), StateLoad::Loaded) << message;
    return {SimMixerRegister(0x22), SimMixerRegister(0x2E)};
}

TEST_F(StateKeepingTest, FiftyPairsOfRunsAtOnceKeepBothUpdates) {
    std::string option = "--state=" + state;
    Launch("--no-cd " + option + " /v:3");
    Launch("--no-cd " + option + " /l:5");
    // Made by the same two runs one after the other, where nothing can collide, so the test needs
    // no register values of its own.
    std::pair<uint8_t, uint8_t> expected = KeptLevels(state);
    int lost = 0;
    for (int pair = 0; pair < 50; ++pair) {
        // With no state file both runs start from the defaults, so each level can come only from
        // its own run. If the second to save had not read what the first saved, one of the two
        // levels would be missing and the pair would differ from expected.
        fs::remove(state);
        pid_t master = Spawn({"tavlin", "--no-cd", option, "/v:3"});
        pid_t line = Spawn({"tavlin", "--no-cd", option, "/l:5"});
        ASSERT_EQ(Wait(master), 0);
        ASSERT_EQ(Wait(line), 0);
        lost += KeptLevels(state) != expected;
    }
    EXPECT_EQ(lost, 0);
}

TEST_F(StateKeepingTest, ARunWaitingForAnInteractiveRunSaysSoOnce) {
    fs::create_directories(dir);
    StateLock held;
    std::string error;
    // The lock is taken in this process and marked interactive, which is why the message below
    // must say "interactive" and give this program's pid.
    ASSERT_TRUE(held.Take(
        state, true, [](const std::string&) {}, error))
        << error;
    // Another thread has to let go of the lock: Launch blocks this one until the run ends, and the
    // run is waiting for the lock. The delay gives the run time to start and find the lock held.
    std::thread release([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        held.Release();
    });
    LaunchOutput out = Launch("--no-cd --state=" + state + " /v:3");
    release.join();
    EXPECT_EQ(out.exitCode, 0);
    std::string line = "tavlin: waiting for the interactive run (pid " + std::to_string(getpid()) +
                       ") that holds this machine (" + state + ".lock) to end\n";
    // The message must open the output, and the search behind it must not find "waiting" again, so
    // the line is not repeated during the wait.
    EXPECT_EQ(out.text.rfind(line, 0), 0u) << out.text;
    EXPECT_EQ(out.text.find("waiting", line.size()), std::string::npos);
    EXPECT_NE(out.text.find("  Master Volume     3   3\n"), std::string::npos);
}

} // namespace
