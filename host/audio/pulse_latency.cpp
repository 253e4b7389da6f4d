/*
 * Judges the text of PULSE_LATENCY_MSEC and removes the variable from the process's environment
 * when the text is no usable latency.
 */
#include "host/audio/pulse_latency.h"

#include <cstdlib>

std::string PulseLatencyProblem(const char* value) {
    if (value == nullptr || *value == 0)
        return ""; // libpulse passes over an empty one too
    std::string text = value;
    // Nine digits at most always fit an unsigned long. Signs, spaces and units leave ms at 0,
    // which is refused like a plain "0".
    bool digits = !text.empty() && text.size() <= 9 &&
                  text.find_first_not_of("0123456789") == std::string::npos;
    unsigned long ms = digits ? std::strtoul(value, nullptr, 10) : 0;
    if (ms >= 1 && ms <= PulseLatencyMostMs)
        return "";
    return "PULSE_LATENCY_MSEC=" + text + " is not a latency of 1 to " +
           std::to_string(PulseLatencyMostMs) + " ms; the sound keeps its own";
}

std::string CheckPulseLatency() {
    std::string problem = PulseLatencyProblem(std::getenv("PULSE_LATENCY_MSEC"));
    if (!problem.empty())
        unsetenv("PULSE_LATENCY_MSEC");
    return problem;
}
