// The launchers' one-line messages on standard error: "program: message".
// Written with stdio, so that a run loads none of the iostream machinery.
#pragma once

#include <string>

void PrintMessage(const std::string& program, const std::string& message);
