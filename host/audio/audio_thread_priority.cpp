#include "host/audio/audio_thread_priority.h"

#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

namespace {

const int WantedPriority = 4;

// Answers 0 or the reason it was refused.
int TryRealtime(int priority) {
    sched_param param{};
    param.sched_priority = priority;
    // The reset flag keeps a child (none is started from here) from
    // inheriting it.
    return pthread_setschedparam(pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &param);
}

} // namespace

std::string RaiseAudioThread() {
    int priority = WantedPriority;
    int refused = TryRealtime(priority);
    rlimit limit{};
    if (refused != 0 && getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur > 0 &&
        limit.rlim_cur < static_cast<rlim_t>(WantedPriority)) {
        priority = static_cast<int>(limit.rlim_cur);
        refused = TryRealtime(priority);
    }
    if (refused == 0)
        return "realtime (round-robin, priority " + std::to_string(priority) + ")";
    return std::string("normal (realtime refused: ") + std::strerror(refused) + ")";
}
