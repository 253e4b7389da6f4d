// tavlin-demo as installed: the name it was started as in its messages,
// stray DOS parameters refused, --help and --version.
#include "demo/demo.h"
#include "host/launcher/options.h"
#include "host/launcher/run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Result {
    int code;
    std::string out, err;
};

// Runs the launcher in this process with both output streams captured, so argv[0] can be any
// string at all. DemoProgram is passed along as the installed name.
Result RunDemo(std::vector<const char*> argv) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunLauncher(static_cast<int>(argv.size()), argv.data(), DemoProgram, DemoMain);
    // Members of a braced list are evaluated in order, so standard output is collected before
    // standard error.
    return Result{code, testing::internal::GetCapturedStdout(),
                  testing::internal::GetCapturedStderr()};
}

// An unknown option is a quick way to get a message, since the launcher stops with code 2. The
// name is the part of argv[0] after the last slash, so "build/test/demo" gives "demo".
TEST(DemoNaming, MessagesNameTheProgramAsStarted) {
    struct Case {
        const char* argv0;
        const char* name;
    };
    const Case cases[] = {
        {"/usr/bin/tavlin-demo", "tavlin-demo"},
        {"build/test/demo", "demo"},
        {"tavlin-demo", "tavlin-demo"},
        // Not a plain name: the installed name instead of what was passed.
        {"/usr/bin/", "tavlin-demo"},
        {"evil\x1b[2Jname", "tavlin-demo"},
        {"-x", "tavlin-demo"},
        {"", "tavlin-demo"},
    };
    for (const Case& c : cases) {
        Result run = RunDemo({c.argv0, "--bogus"});
        EXPECT_EQ(run.code, 2) << c.argv0;
        // Comparing the whole text also shows that no raw byte of a rejected name, such as the
        // escape character, reaches the terminal.
        EXPECT_EQ(run.err, std::string(c.name) + ": unknown option --bogus (see --help)\n")
            << c.argv0;
    }
}

TEST(DemoNaming, StrayDosParametersAreRefusedInOneLine) {
    for (const char* parameter : {"/x", "#p", "-v:3", "word"}) {
        // The scripted Esc would end the demo with code 0 if it did start, so a parameter let
        // through fails the test instead of leaving it waiting for a key.
        Result run = RunDemo({"tavlin-demo", "--state=none", "--keys=Esc", parameter});
        EXPECT_EQ(run.code, 2) << parameter;
        EXPECT_EQ(run.out, "") << parameter; // the demo never ran
        EXPECT_EQ(run.err, "tavlin-demo: unexpected parameter " + std::string(parameter) +
                               ": the program takes no DOS parameters (see --help)\n");
    }
}

TEST(DemoNaming, HelpAndVersionUseTheName) {
    Result help = RunDemo({"/usr/bin/tavlin-demo", "--help"});
    EXPECT_EQ(help.code, 0);
    // Searching backwards from position 0 can only match at the very start, so this means "begins
    // with".
    EXPECT_EQ(help.out.rfind("usage: tavlin-demo [machine options]\n", 0), 0u) << help.out;
    EXPECT_EQ(help.out.find("DOS parameters]"), std::string::npos);
    EXPECT_NE(help.out.find("\n  tavlin-demo --keys="), std::string::npos);
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    for (const char* option : {"--version", "-V"}) {
        Result version = RunDemo({"/usr/bin/tavlin-demo", option});
        EXPECT_EQ(version.code, 0);
        // TAVLIN_VERSION is a string literal macro that the compiler joins to its neighbours, so
        // the test follows the version of the build.
        EXPECT_EQ(version.out, "tavlin-demo (Tavlin) " TAVLIN_VERSION "\n") << option;
    }
}

} // namespace
