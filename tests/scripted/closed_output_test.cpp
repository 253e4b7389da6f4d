// Standard output that cannot take the run's output: a full disk, a
// closed descriptor, a pipe whose reader has gone. The run ends the normal
// way (the state saved), says so in one line and ends with exit code 4,
// never dies by SIGPIPE or reports success with the output lost.
#include "tests/scripted/tavlin_launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Standard error goes to the test; then the shell redirects standard output.
LaunchOutput RunWithOutput(const std::string& arguments, const std::string& output) {
    return LaunchCommand("NO_COLOR= " TAVLIN_BINARY " " + arguments + " 2>&1 " + output);
}

const std::string Lost = "; what the run printed is lost\n";

struct OutputCase {
    const char* arguments;
    const char* output;
    const char* reason;
};

const OutputCase Cases[] = {
    {"--help", ">/dev/full", "No space left on device"},
    {"--state=none --no-cd /v:3", ">/dev/full", "No space left on device"},
    {"--help", ">&-", "Bad file descriptor"},
    {"--state=none --no-cd /v:3", ">&-", "Bad file descriptor"},
    {"--state=none --no-cd --keys=\"shot shot Esc\" /i", ">/dev/full", "No space left on device"},
};

TEST(ClosedOutput, AFailedWriteIsOneLineAndExitCodeFour) {
    for (const OutputCase& c : Cases) {
        LaunchOutput ended = RunWithOutput(c.arguments, c.output);
        EXPECT_EQ(ended.exitCode, 4) << c.arguments << " " << c.output;
        EXPECT_EQ(ended.text,
                  "tavlin: cannot write the output (" + std::string(c.reason) + ")" + Lost)
            << c.arguments << " " << c.output;
    }
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// As `tavlin ... | head -c1` once head has gone: the pipe has no reader.
TEST(ClosedOutput, APipeWithoutReaderEndsTheRunWithTheStateSaved) {
    char pattern[] = "/tmp/tavlin-closed-XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::string state = dir + "/machine.state", reference = dir + "/reference.state";
    std::string errors = dir + "/errors";
    std::string keys = "--keys=\"";
    for (int i = 0; i < 30; ++i)
        keys += "Z shot ";
    keys += "Esc\"";
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDOUT_FILENO);
        execl("/bin/sh", "sh", "-c",
              ("NO_COLOR= " TAVLIN_BINARY " --no-cd --state=" + state + " " + keys + " /i 2>" +
               errors)
                  .c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 4);
    EXPECT_EQ(ReadText(errors), "tavlin: cannot write the output (Broken pipe)" + Lost);
    // The run ended at its first shot, after one Z: that is what was kept.
    ASSERT_EQ(RunWithOutput("--no-cd --state=" + reference + " --keys=\"Z Esc\" /i", ">/dev/null")
                  .exitCode,
              0);
    EXPECT_FALSE(ReadText(state).empty());
    EXPECT_EQ(ReadText(state), ReadText(reference));
    fs::remove_all(dir);
}

} // namespace
