// Memory that cannot be had (ulimit -v) ends a run with one line and the
// usage exit code, not an abort.
#include "host/launcher/run.h"

#include <gtest/gtest.h>

#include <new>

namespace {

void RunsOutOfMemory() {
    throw std::bad_alloc();
}

TEST(OutOfMemory, IsOneLineAndExitCodeTwo) {
    const char* argv[] = {"probe", "--state=none", "--keys=Esc"};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = RunLauncher(3, argv, "probe", RunsOutOfMemory);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "probe: out of memory\n");
    EXPECT_EQ(code, 2);
}

} // namespace
