// PULSE_LATENCY_MSEC, which libpulse applies to every stream it opens (ours
// and SDL's), over the buffer the stream asked for.
#pragma once

#include <string>

// The longest latency our stream keeps playing with: with a longer one the
// server asks for more at a time than the output keeps queued, and the
// stream runs dry at each request.
const unsigned long PulseLatencyMostMs = 100;

// Empty when PULSE_LATENCY_MSEC is unset, empty or a whole number of 1 to
// PulseLatencyMostMs milliseconds; otherwise the one line that says the
// value is not used. The caller then takes the variable away, so the
// stream keeps its own latency.
std::string PulseLatencyProblem(const char* value);
// Checks the variable of this process and takes a bad one away (before the
// first stream is opened); answers the line to show, or "".
std::string CheckPulseLatency();
