#!/usr/bin/env python3
"""Gaps heard against gaps counted when only the thread that feeds the
server is starved.

  tools/bench/sound-starve [--tavlin BINARY] [--times K] [MS]

Starts a PulseAudio server of its own (null sink, its threads as it set
them), records the sink's monitor while the host tavlin plays a disc
in the background (--audio=auto --audio-stats), and K times (default 3)
a second apart takes the processor of the thread that fills the server's
stream (the one thread at round-robin realtime) for MS milliseconds
(default 200): that thread is pinned to one processor and a busy loop at a
higher realtime priority runs there, so nothing else of the program or the
server is held up. The disc's frames are numbered (tests/sound/
numbered_frames.py), so the recording tells what the sink played: it
prints each gap (how far the frames after it moved, against the silence
the recording holds there: the monitor keeps silence the sink's rewind
replaced), the server's own count of underruns from its log, and what
--audio-stats counted: the goal is the count of the gaps the sink played.
Needs the right to set realtime priorities (root, or RLIMIT_RTPRIO of 50).
--tavlin runs that binary instead of building one in build/bench.
"""

import os
import re
import sys
import tempfile

from tests.sound import numbered_frames
from tests.sound import sound_server as ss
from tests.sound import starved_thread
from tools.bench import sound_cpu
from tools.lib.tool_cli import Usage, parse, quoted, run as run_tool, whole_number

OPTIONS = {"tavlin": "BINARY", "times": "K"}


def starve(tavlin, server, folder, ms, times):
    out, _, stderr = starved_thread.play_starved(tavlin, server, folder, times, ms)
    return numbered_frames.gaps(out), stderr


def main():
    values, rest = parse(sys.argv[1:], OPTIONS, __doc__, keep_others=True)
    if len(rest) > 1:
        raise Usage(f"unexpected argument {quoted(rest[1])} (see --help)")
    times = whole_number(values.get("times", "3"), "--times")
    ms = whole_number(rest[0] if rest else "200", "MS")
    if ms > 900:
        raise Usage("MS must be under 900: the kernel lets realtime threads have 950 ms a second")
    tavlin = values.get("tavlin") or sound_cpu.build()
    server = ss.SoundServer().start(verbose=True)
    try:
        with tempfile.TemporaryDirectory() as folder:
            (played, gaps), stderr = starve(tavlin, server, folder, ms, times)
            with open(server.log, errors="replace") as f:
                reports = sum("Implicit underrun" in line for line in f)
    finally:
        server.close()
    if played is None:
        print("the recording is silent: nothing was played")
        sys.exit(1)
    print("%.1f s of play recorded, the feeding thread starved %d ms x %d" % (played, ms, times))
    for line in numbered_frames.lines(gaps):
        print(line)
    print(numbered_frames.summary(gaps))
    total = re.search(r"audio underruns: (\d+)", stderr)
    print("the server's log %d underruns, counted %s" % (
        reports, total.group(1) if total else "nothing"))
    for line in stderr.strip().splitlines():
        print("--audio-stats: " + line)


if __name__ == "__main__":
    run_tool("sound-starve", main)
