// The libraries under the sound output (ALSA's, PulseAudio's client)
// print their own complaints to standard error while a device is looked
// for ("ALSA lib confmisc.c:855: cannot find card '0'", "Failed to create
// secure directory"); the user gets the reason in our one line instead.
// So standard error points at /dev/null while one of these lives.
#pragma once

#include <fcntl.h>
#include <unistd.h>

class QuietStandardError {
  public:
    QuietStandardError() {
        saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~QuietStandardError() {
        if (saved < 0)
            return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved;
};
