/*
 * Keeps a copy of the command tail and finds its words by scanning it afresh on each call.
 * ParamsInit must run before the others, which until then see an empty tail.
 */
#include "console/params.h"

#include "console/platform.h"

namespace {

char commandTail[128];
uint8_t tailLength;

// Control characters and blanks separate words; bytes above 7Fh are text.
bool IsSeparator(char character) {
    // Without the cast a signed char above 7Fh would be negative and pass for a separator.
    return static_cast<uint8_t>(character) <= ' ';
}

// Start of word index (1-based) in the tail, or tailLength when there is none.
uint8_t FindWord(uint8_t index) {
    uint8_t position = 0;
    for (uint8_t word = 1;; ++word) {
        while (position < tailLength && IsSeparator(commandTail[position]))
            ++position;
        // In " one two" word 2 starts at position 5. Checking after the blanks are skipped keeps
        // trailing blanks from counting as a word.
        if (position >= tailLength || word == index)
            return position;
        while (position < tailLength && !IsSeparator(commandTail[position]))
            ++position;
    }
}

} // namespace

void ParamsInit() {
    tailLength = CommandTail(commandTail);
    // Keeps the terminating 0 inside the 128 bytes.
    if (tailLength > 127)
        tailLength = 127;
    commandTail[tailLength] = 0;
}

uint8_t ParamCount() {
    uint8_t count = 0;
    uint8_t position = 0;
    while (true) {
        while (position < tailLength && IsSeparator(commandTail[position]))
            ++position;
        if (position >= tailLength)
            return count;
        ++count;
        while (position < tailLength && !IsSeparator(commandTail[position]))
            ++position;
    }
}

void ParamStr(uint8_t index, char text[MaxParameterLength + 1]) {
    uint8_t length = 0;
    // Index 0 gives an empty text, as does one past the last word, where FindWord answers
    // tailLength.
    if (index >= 1) {
        uint8_t position = FindWord(index);
        while (position < tailLength && !IsSeparator(commandTail[position]))
            text[length++] = commandTail[position++];
    }
    text[length] = 0;
}
