// The sound thread's realtime request: what it answers is what the thread
// got, as root and, in a child that gave root up, within RLIMIT_RTPRIO.
#include "host/audio/audio_thread_priority.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The calling thread's policy and priority, as "policy/priority".
std::string Scheduling() {
    int policy = 0;
    sched_param param{};
    pthread_getschedparam(pthread_self(), &policy, &param);
    return std::to_string(policy & ~SCHED_RESET_ON_FORK) + "/" +
           std::to_string(param.sched_priority);
}

std::string Expected(int policy, int priority) {
    return std::to_string(policy) + "/" + std::to_string(priority);
}

TEST(AudioThreadPriority, RootGetsRoundRobinBelowTheServer) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root (CAP_SYS_NICE)";
    std::string answer, got;
    std::thread audio([&] {
        answer = RaiseAudioThread();
        got = Scheduling();
    });
    audio.join();
    EXPECT_EQ(answer, "realtime (round-robin, priority 4)");
    EXPECT_EQ(got, Expected(SCHED_RR, 4));
    EXPECT_EQ(Scheduling(), Expected(SCHED_OTHER, 0)) << "only the calling thread changes";
}

struct LimitCase {
    rlim_t limit;
    const char* answer;
    int policy, priority;
};

// Without root, the kernel allows realtime up to RLIMIT_RTPRIO.
const LimitCase LimitCases[] = {
    {0, "normal (realtime refused: Operation not permitted)", SCHED_OTHER, 0},
    {2, "realtime (round-robin, priority 2)", SCHED_RR, 2},
    {99, "realtime (round-robin, priority 4)", SCHED_RR, 4},
};

bool CanRaiseLimits() {
    rlimit mine{};
    getrlimit(RLIMIT_RTPRIO, &mine);
    rlimit higher{mine.rlim_cur, mine.rlim_max + 1};
    bool can = setrlimit(RLIMIT_RTPRIO, &higher) == 0;
    setrlimit(RLIMIT_RTPRIO, &mine);
    return can;
}

TEST(AudioThreadPriority, WithoutRootTheLimitDecides) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give it up in a child";
    rlimit mine{};
    ASSERT_EQ(getrlimit(RLIMIT_RTPRIO, &mine), 0);
    for (const LimitCase& c : LimitCases) {
        // Raising the hard limit takes CAP_SYS_RESOURCE, which a container
        // may lack: such a case is left out (the one of 0 always runs).
        if (c.limit > mine.rlim_max && !CanRaiseLimits())
            continue;
        int pipe_[2];
        ASSERT_EQ(pipe(pipe_), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit limit{c.limit, c.limit};
            std::string report = "setup failed";
            if (setrlimit(RLIMIT_RTPRIO, &limit) == 0 && setgid(65534) == 0 && setuid(65534) == 0) {
                std::string answer = RaiseAudioThread();
                report = answer + "|" + Scheduling();
            }
            (void)!write(pipe_[1], report.data(), report.size());
            _exit(0);
        }
        close(pipe_[1]);
        char buffer[200];
        ssize_t n = read(pipe_[0], buffer, sizeof buffer);
        close(pipe_[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_GT(n, 0);
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)),
                  std::string(c.answer) + "|" + Expected(c.policy, c.priority))
            << "RLIMIT_RTPRIO " << c.limit;
    }
}

} // namespace
