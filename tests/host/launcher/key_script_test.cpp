/*
 * Checks how the text of a key script becomes `ScriptStep` values and which tokens are refused.
 * `ParseKeyScript` is called directly first, then through the launcher's --keys option, which adds
 * its own name to the message. A successful parse replaces what the caller's vector held, and a
 * failed one leaves it empty.
 */
#include "host/launcher/key_script.h"
#include "host/launcher/options.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyScript, TokensBecomeStepsInOrder) {
    std::vector<ScriptStep> steps;
    std::string error;
    // Runs of blanks, a tab and blanks at either end all just separate tokens. `wait:0` still
    // yields a step of its own.
    ASSERT_TRUE(
        ParseKeyScript("  F1 wait:500\tshot  Alt+5 a wait:0 Ctrl+Backspace ", steps, error));
    std::vector<ScriptStep> expected = {
        {ScriptStep::Key, 0x3B00, 0}, {ScriptStep::Wait, 0, 500},   {ScriptStep::Shot, 0, 0},
        {ScriptStep::Key, 0x7C00, 0}, {ScriptStep::Key, 0x1E61, 0}, {ScriptStep::Wait, 0, 0},
        {ScriptStep::Key, 0x0E7F, 0},
    };
    EXPECT_EQ(steps, expected);
}

TEST(KeyScript, AnEmptyScriptHasNoSteps) {
    // Starts with a leftover step to prove that parsing clears the vector.
    std::vector<ScriptStep> steps = {{ScriptStep::Shot, 0, 0}};
    std::string error;
    EXPECT_TRUE(ParseKeyScript("   ", steps, error));
    EXPECT_TRUE(steps.empty());
}

TEST(KeyScript, TheLongestWaitIsADay) {
    std::vector<ScriptStep> steps;
    std::string error;
    // 24 * 60 * 60 * 1000 = 86400000 ms; one more is refused.
    ASSERT_TRUE(ParseKeyScript("wait:86400000", steps, error));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].milliseconds, 86400000u);
    EXPECT_FALSE(ParseKeyScript("wait:86400001", steps, error));
}

TEST(KeyScript, ABadTokenIsNamedAndNoStepsAreKept) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Names are case-sensitive, so "Shot" fails where "shot" is valid. Good tokens before the bad
    // one, such as F1 before F11, are dropped too.
    const Case cases[] = {
        {"F1 wait: Esc", "bad key script token \"wait:\""},
        {"wait:-5", "bad key script token \"wait:-5\""},
        {"wait:1.5", "bad key script token \"wait:1.5\""},
        {"wait:999999999", "bad key script token \"wait:999999999\""},
        {"Esc Shot", "bad key script token \"Shot\""},
        {"Ctrl+Up", "bad key script token \"Ctrl+Up\""},
        {"F1 F11", "bad key script token \"F11\""},
        {"PageUp", "bad key script token \"PageUp\""},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseKeyScript(c.script, steps, error)) << c.script;
        EXPECT_EQ(error, c.message);
        EXPECT_TRUE(steps.empty()) << c.script;
    }
}

TEST(KeyScript, TheLauncherOptionTakesTheScriptOrRefusesIt) {
    const char* good[] = {"tavlin", "--keys=Up shot", "/i"};
    LaunchOptions options = ParseLaunchOptions(3, good);
    EXPECT_EQ(options.error, "");
    EXPECT_TRUE(options.scripted);
    ASSERT_EQ(options.keys.size(), 2u);
    EXPECT_EQ(options.keys[0].key, 0x4800);
    // The DOS command tail keeps its leading blank and leaves out --keys.
    EXPECT_EQ(options.machine.commandTail, " /i");

    const char* bad[] = {"tavlin", "--keys=Up Sideways"};
    options = ParseLaunchOptions(2, bad);
    EXPECT_EQ(options.error, "bad key script token \"Sideways\" in --keys");

    const char* bare[] = {"tavlin", "--keys"};
    EXPECT_EQ(ParseLaunchOptions(2, bare).error, "bad option --keys");
}

} // namespace
