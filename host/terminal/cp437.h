// Code page 437 to Unicode and UTF-8.
#pragma once

#include <cstdint>
#include <string>

char32_t Cp437ToUnicode(uint8_t code);
void AppendUtf8(std::string& out, char32_t c);
