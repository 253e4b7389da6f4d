// A key script the program ends before it is played out: the launcher says
// what was left and exits 3, as for a script that runs out while the
// program waits. (A command-line run never waits for a key.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct LeftOverCase {
    const char* script;
    const char* params;
    int exitCode;
    const char* message; // the stderr line, or "" for none
};

const LeftOverCase Cases[] = {
    {"Esc shot", "", 3, "tavlin: the program ended with 1 shot of the key script not played\n"},
    {"shot F1 shot", "/v:7", 3,
     "tavlin: the program ended with 1 key and 2 shots of the key script not played\n"},
    {"Esc F1 F2", "", 3, "tavlin: the program ended with 2 keys of the key script not played\n"},
    {"shot Esc", "", 0, ""},
    {"Esc wait:100", "", 0, ""}, // a wait left over loses nothing
};

class KeyScriptLeftOver : public testing::TestWithParam<LeftOverCase> {};

TEST_P(KeyScriptLeftOver, SaysWhatWasLeftAndExitsThree) {
    const LeftOverCase& c = GetParam();
    std::string errors = testing::TempDir() + "left-over-" + std::to_string(getpid()) + ".txt";
    std::string command = std::string(TAVLIN_BINARY) +
                          " --state=none --no-cd --input=silence --keys=\"" + c.script + "\" " +
                          c.params + " >/dev/null 2>" + errors;
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
    std::ifstream file(errors);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, c.message);
    std::remove(errors.c_str());
}

INSTANTIATE_TEST_SUITE_P(Scripts, KeyScriptLeftOver, testing::ValuesIn(Cases));

} // namespace
