// Messages quote outside text: paths, option values, words of a CUE sheet,
// key-script tokens. Such text may hold bytes that drive a terminal (ESC,
// BEL, a line break, C1 controls), so every message is shown through one
// rule before it reaches standard error or standard output.
#pragma once

#include <string>

// Printable text and well-formed UTF-8 stay as they are; a C0 control, DEL,
// a C1 control (U+0080..U+009F), a line or paragraph separator, a mark or
// override of the text's direction, and every byte that is not part of a
// well-formed UTF-8 character are shown as \xNN, byte by byte.
std::string EscapeOutsideText(const std::string& text);
// "program: message\n", the message escaped: the one form of every line
// the launchers print about a run.
std::string MessageLine(const char* program, const std::string& message);
