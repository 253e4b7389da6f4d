// The memory routines of runtime.cpp, for DOS-only code (program code gets
// them from the compiler's own calls).
#pragma once

#include <stddef.h>

extern "C" {
void* memcpy(void* target, const void* source, size_t length);
void* memmove(void* target, const void* source, size_t length);
void* memset(void* target, int value, size_t length);
int memcmp(const void* a, const void* b, size_t length);
}
