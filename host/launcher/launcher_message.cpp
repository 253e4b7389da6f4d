/*
 * Formats a message through MessageLine and writes the result to standard error in one call.
 */
#include "host/launcher/launcher_message.h"

#include "host/messages/outside_text.h"

#include <cstdio>

void PrintMessage(const std::string& program, const std::string& message) {
    std::string line = MessageLine(program.c_str(), message);
    std::fwrite(line.data(), 1, line.size(), stderr);
}
