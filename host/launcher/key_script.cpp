/*
 * Turns a key script into steps, token by token, and stops at the first bad one, so the caller
 * gets either the whole script or an empty list and a message.
 */
#include "host/launcher/key_script.h"

#include "host/files/text_split.h"
#include "host/front_end/bios_keys.h"

namespace {

// A day of program time is far more than any scripted session needs; the
// bound keeps the sum of the clock in range.
const uint32_t LongestWait = 24u * 3600 * 1000;

bool ParseWait(const std::string& digits, uint32_t& milliseconds) {
    // Eight digits give at most 99999999, which fits 32 bits, so the sum cannot wrap before the
    // check against LongestWait.
    if (digits.empty() || digits.size() > 8)
        return false;
    uint32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > LongestWait)
        return false;
    milliseconds = value;
    return true;
}

bool ParseToken(const std::string& token, ScriptStep& step) {
    step = ScriptStep{ScriptStep::Key, 0, 0};
    if (token == "shot") {
        step.kind = ScriptStep::Shot;
        return true;
    }
    // Searching back from position 0 matches a prefix only: "wait:500" hands on "500", a bare
    // "wait:" an empty string, which ParseWait refuses.
    if (token.rfind("wait:", 0) == 0) {
        step.kind = ScriptStep::Wait;
        return ParseWait(token.substr(5), step.milliseconds);
    }
    return ParseBiosKeyName(token, step.key);
}

} // namespace

bool ParseKeyScript(const std::string& script, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    for (const std::string& token : TextWords(script)) {
        ScriptStep step;
        if (!ParseToken(token, step)) {
            error = "bad key script token \"" + token + "\"";
            steps.clear();
            return false;
        }
        steps.push_back(step);
    }
    return true;
}
