// Small helpers for the fixed-size, zero-terminated strings of the programs.
#pragma once

#include <stddef.h>
#include <stdint.h>

uint16_t TextLength(const char* text);
// Copies at most capacity - 1 characters and terminates the copy.
void TextCopy(char* destination, const char* source, uint16_t capacity);
char UpperCase(char character);
