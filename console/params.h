// The program's parameters: the blank-separated words of the DOS command
// tail, numbered from 1.
#pragma once

#include <stdint.h>

const uint8_t MaxParameterLength = 127;

void ParamsInit(); // reads the command tail once
uint8_t ParamCount();
// Copies parameter index (1-based) into text; an index out of range gives "".
void ParamStr(uint8_t index, char text[MaxParameterLength + 1]);
