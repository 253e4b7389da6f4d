// PULSE_LATENCY_MSEC: libpulse puts it over the buffer our stream asks
// for, and with a long one the server holds the sound back, so only a
// latency the stream plays with is passed on.
#include "host/audio/pulse_latency.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(PulseLatency, OnlyALatencyTheStreamPlaysWithIsPassedOn) {
    struct Case {
        const char* value;
        bool kept;
    };
    const Case cases[] = {
        {"1", true},    {"20", true},        {"50", true},
        {"70", true},   {"100", true},       {"0", false},
        {"101", false}, {"99999999", false}, {"18446744073709551617", false},
        {"-5", false},  {"abc", false},      {"", true},
        {" 20", false}, {"20ms", false},
    };
    EXPECT_EQ(PulseLatencyProblem(nullptr), "");
    for (const Case& c : cases) {
        std::string problem = PulseLatencyProblem(c.value);
        EXPECT_EQ(problem.empty(), c.kept) << c.value;
        if (!c.kept) {
            EXPECT_EQ(problem, std::string("PULSE_LATENCY_MSEC=") + c.value +
                                   " is not a latency of 1 to 100 ms; the sound keeps its own");
        }
    }
}

TEST(PulseLatency, ABadValueIsTakenAwayBeforeTheStreamOpens) {
    setenv("PULSE_LATENCY_MSEC", "99999999", 1);
    EXPECT_NE(CheckPulseLatency(), "");
    EXPECT_EQ(std::getenv("PULSE_LATENCY_MSEC"), nullptr);
    setenv("PULSE_LATENCY_MSEC", "30", 1);
    EXPECT_EQ(CheckPulseLatency(), "");
    ASSERT_NE(std::getenv("PULSE_LATENCY_MSEC"), nullptr);
    EXPECT_STREQ(std::getenv("PULSE_LATENCY_MSEC"), "30");
    unsetenv("PULSE_LATENCY_MSEC");
    EXPECT_EQ(CheckPulseLatency(), "");
}
