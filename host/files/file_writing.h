// Writing all of a buffer to a descriptor: write(2) may take less than it
// is given (a pipe, a terminal, a signal).
#pragma once

#include <cstddef>

// False when the descriptor takes no more (errno says why). Only
// write(2): safe inside a signal handler.
bool WriteAll(int fd, const void* data, size_t bytes);
