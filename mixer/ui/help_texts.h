// The program's own texts: banner, usage text and the two key pages.
#pragma once

#include <stdint.h>

#define TAVLIN_BANNER "The Mova Kestrophone v1.49+..."

const uint8_t HotKeysLineCount = 16;
const uint8_t CdKeysLineCount = 17;
extern const char* const HotKeysLines[HotKeysLineCount];
extern const char* const CdKeysLines[CdKeysLineCount];
