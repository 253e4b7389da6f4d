#!/usr/bin/env python3
"""Gaps heard against gaps counted when only the thread that feeds the
server is starved.

  tools/bench/sound-starve [--tavlin BINARY] [--times K] [MS]

Starts a PulseAudio server of its own (null sink, its threads as it set
them), records the sink's monitor while the host tavlin plays a 1 kHz disc
in the background (--audio=auto --audio-stats), and K times (default 3)
a second apart takes the processor of the thread that fills the server's
stream (the one thread at round-robin realtime) for MS milliseconds
(default 200): that thread is pinned to one processor and a busy loop at a
higher realtime priority runs there, so nothing else of the program or the
server is held up. Then it prints the silences in the recording (the same
search as sound-gaps), the server's own count of underruns from its log,
and what --audio-stats counted: the goal is the recording's count.
Needs the right to set realtime priorities (root, or RLIMIT_RTPRIO of 50).
--tavlin runs that binary instead of building one in build/bench.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

from tests.sound import sound_server as ss
from tools.bench import sound_cpu
from tools.bench import sound_gaps as gaps_bench
from tools.lib.tool_cli import Usage, parse, quoted, run as run_tool, whole_number

OPTIONS = {"tavlin": "BINARY", "times": "K"}
HOG_PRIORITY = 50  # over the feeding thread's round-robin 4


def feeding_thread(pid, deadline):
    """The one thread of pid at round-robin realtime: libpulse's."""
    while time.monotonic() < deadline:
        found = []
        for task in os.listdir("/proc/%d/task" % pid):
            try:
                if os.sched_getscheduler(int(task)) & 0xff == os.SCHED_RR:
                    found.append(int(task))
            except OSError:  # a thread that has just ended
                pass
        if len(found) == 1:
            return found[0]
        time.sleep(0.05)
    raise RuntimeError("tavlin's thread that feeds the server never ran at realtime")


def hog(processor, ms):
    """A busy loop at a higher realtime priority on one processor."""
    child = os.fork()
    if child == 0:
        try:
            os.sched_setaffinity(0, {processor})
            os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(HOG_PRIORITY))
            end = time.monotonic() + ms / 1000
            while time.monotonic() < end:
                pass
        finally:
            os._exit(0)
    os.waitpid(child, 0)


def starve(tavlin, server, folder, ms, times):
    gaps = gaps_bench
    cue = gaps.long_disc(folder, times + 12)
    out = os.path.join(folder, "sink.wav")
    recorder = server.record(out)
    run = subprocess.Popen([tavlin, "--state=none", "--cd-image=" + cue, "--audio=auto",
                            "--audio-stats", "--keys=P wait:%d Esc" % (5000 + 1000 * times),
                            "/c:15", "/v:15", "/i"], env=server.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        thread = feeding_thread(run.pid, time.monotonic() + 5)
        processor = max(os.sched_getaffinity(0))
        os.sched_setaffinity(thread, {processor})
        time.sleep(4.0)  # past the start, which the search leaves out
        for _ in range(times):
            hog(processor, ms)
            time.sleep(1.0)
        _, stderr = run.communicate(timeout=60)
    finally:
        if run.poll() is None:
            run.kill()
            run.wait()
    ss.stop_recorder(recorder)
    return gaps.gaps_in(out), stderr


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
            (played, heard), stderr = starve(tavlin, server, folder, ms, times)
            with open(server.log, errors="replace") as f:
                reports = sum("Implicit underrun" in line for line in f)
    finally:
        server.close()
    if played is None:
        print("the recording is silent: nothing was played")
        sys.exit(1)
    print("%.1f s of play recorded, the feeding thread starved %d ms x %d" % (played, ms, times))
    for at, length, kind in heard:
        print("  %s at %.3f s: %.1f ms" % (kind, at, length))
    total = re.search(r"audio underruns: (\d+)", stderr)
    print("heard %d (%.1f ms), the server's log %d underruns, counted %s" % (
        len(heard), sum(length for _, length, _ in heard), reports,
        total.group(1) if total else "nothing"))
    for line in stderr.strip().splitlines():
        print("--audio-stats: " + line)


if __name__ == "__main__":
    run_tool("sound-starve", main)
