// Scripted key runs: `--keys="F1 wait:500 Esc shot"`. The script is a list
// of blank-separated tokens, each a key (named as in bios_keys.h), a pause
// of program time ("wait:N", milliseconds) or a screen shot ("shot").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptStep {
    // Polls is no token of the script: a test builds it to hold the next
    // step back until the program has tested for a key that many times in
    // a row (its own idle passes, which a wait would pace for it).
    enum Kind { Key, Wait, Shot, Polls } kind;
    uint16_t key;          // BIOS code, for Key
    uint32_t milliseconds; // for Wait
    uint32_t polls = 0;    // for Polls
    bool operator==(const ScriptStep&) const = default;
};

// Answers false with a message naming the first bad token.
bool ParseKeyScript(const std::string& script, std::vector<ScriptStep>& steps, std::string& error);
