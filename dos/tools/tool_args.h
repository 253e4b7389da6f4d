// The words of a tool's command tail, and small number formatting.
#pragma once

#include <stdint.h>

const uint8_t MostWords = 16;

struct ToolArgs {
    char text[128]; // the tail, with a 0 after each word
    const char* word[MostWords];
    uint8_t count;
    const char* rest[MostWords]; // the tail as typed from word i on
};

void ReadToolArgs(ToolArgs& args);
// "0123ABCD"-style hexadecimal, digits characters, and a decimal number.
void FormatHex(char* out, uint32_t value, uint8_t digits);
void FormatDecimal(char* out, uint32_t value); // at most 10 digits + 0
uint16_t ParseDecimal(const char* text);
