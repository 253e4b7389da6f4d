// Scripted key runs: `--keys="F1 wait:500 Esc shot"`. The script is a list
// of blank-separated tokens, each a key (named as in bios_keys.h), a pause
// of program time ("wait:N", milliseconds) or a screen shot ("shot").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptStep {
    enum Kind { Key, Wait, Shot } kind;
    uint16_t key;          // BIOS code, for Key
    uint32_t milliseconds; // for Wait
    bool operator==(const ScriptStep&) const = default;
};

// Answers false with a message naming the first bad token.
bool ParseKeyScript(const std::string& script, std::vector<ScriptStep>& steps, std::string& error);
