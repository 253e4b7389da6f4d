// The graphic picture (the monitor model's) as a PNG shot.
#pragma once

#include "host/front_end/monitor_model.h"

#include <string>

// For `shot` in a graphic mode: the picture into DIR/shot-NNN.png. Answers
// the file's path, or an empty string with a message in error.
std::string SaveGraphicsShot(const std::string& directory, int number, std::string& error);
