/*
 * Measures, copies within a capacity and upper-cases ASCII characters of zero-terminated strings.
 */
#include "console/text_util.h"

uint16_t TextLength(const char* text) {
    uint16_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

void TextCopy(char* destination, const char* source, uint16_t capacity) {
    if (capacity == 0)
        return;
    uint16_t i = 0;
    // One byte stays reserved for the zero: capacity 4 takes "abc" from "abcdef".
    for (; i + 1 < capacity && source[i] != 0; ++i)
        destination[i] = source[i];
    destination[i] = 0;
}

char UpperCase(char character) {
    return (character >= 'a' && character <= 'z') ? static_cast<char>(character - 'a' + 'A')
                                                  : character;
}
