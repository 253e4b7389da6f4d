// Positioned text and a horizontal bar gauge, in the current attribute.
#pragma once

#include <stdint.h>

void WriteAt(uint8_t column, uint8_t row, const char* text);
void WriteCharAt(uint8_t column, uint8_t row, char character);
// At the cursor: the text right-aligned in width columns (wider when the
// text needs it).
void WriteRightAligned(const char* text, uint8_t width);
void DrawBar(uint8_t column, uint8_t row, uint8_t width, uint8_t percent, uint8_t fill,
             uint8_t rest);
