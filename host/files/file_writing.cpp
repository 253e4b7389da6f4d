/*
 * Repeats write(2) from where the last call stopped until the buffer is empty or a call fails.
 */
#include "host/files/file_writing.h"

#include <cerrno>
#include <unistd.h>

bool WriteAll(int fd, const void* data, size_t bytes) {
    const char* at = static_cast<const char*>(data);
    while (bytes > 0) {
        ssize_t n = write(fd, at, bytes);
        // Interrupted before a byte was taken: the same call is made again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}
