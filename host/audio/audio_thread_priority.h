// The thread that hands the sound server its frames has a deadline: late
// by more than the server's buffer, the listener hears a gap. A loaded
// machine (builds, busy loops) delays an ordinary thread by tens of
// milliseconds now and then, however high its nice level, so that thread
// asks for round-robin realtime scheduling at a low priority (below the
// sound server's own, PulseAudio's 5): allowed to root (CAP_SYS_NICE) or
// up to RLIMIT_RTPRIO; elsewhere it quietly stays as it was. Its work is
// short and bounded (one period's mix), so it cannot hold a core.
#pragma once

#include <string>

// Called on the thread itself, once; answers what it got, for
// --audio-stats ("realtime (round-robin, priority 4)", "normal (...)").
std::string RaiseAudioThread();
