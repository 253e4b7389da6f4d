/*
 * Splits the command tail at spaces and converts numbers to and from text.
 */
#include "dos/tools/tool_args.h"

#include "console/platform.h"

namespace {

char restText[128];

} // namespace

void ReadToolArgs(ToolArgs& args) {
    uint8_t length = CommandTail(args.text);
    // This second copy is never cut, so rest[] still shows the spacing as typed; the next call
    // overwrites it.
    CommandTail(restText);
    args.count = 0;
    uint8_t i = 0;
    while (i < length && args.count < MostWords) {
        while (i < length && args.text[i] == ' ')
            ++i;
        if (i == length)
            break;
        args.word[args.count] = &args.text[i];
        args.rest[args.count] = &restText[i];
        ++args.count;
        while (i < length && args.text[i] != ' ')
            ++i;
        // After the last word i equals length: the 0 lands just past the tail, and the increment
        // ends the loop.
        args.text[i++] = 0;
    }
}

void FormatHex(char* out, uint32_t value, uint8_t digits) {
    for (uint8_t i = 0; i < digits; ++i) {
        uint8_t nibble = static_cast<uint8_t>((value >> (4 * (digits - 1 - i))) & 15);
        out[i] = static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10);
    }
    out[digits] = 0;
}

void FormatDecimal(char* out, uint32_t value) {
    char digits[11];
    uint8_t n = 0;
    // Digits come out lowest first; testing at the end makes 0 give "0".
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (uint8_t i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    out[n] = 0;
}

uint16_t ParseDecimal(const char* text) {
    uint16_t value = 0;
    // Stops at the first non-digit, so "50x" gives 50 and "" gives 0.
    for (; *text >= '0' && *text <= '9'; ++text)
        value = static_cast<uint16_t>(value * 10 + (*text - '0'));
    return value;
}
