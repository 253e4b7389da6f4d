#include "host/launcher/launcher_message.h"

#include <cstdio>

void PrintMessage(const std::string& program, const std::string& message) {
    std::string line = program + ": " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}
