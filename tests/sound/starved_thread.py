"""Holding up only the thread of tavlin that fills the server's stream:
that thread is pinned to one processor and a busy loop runs there at a
higher realtime priority, so nothing else of the program or the server
waits. Needs the right to set realtime priorities (root, or an
RLIMIT_RTPRIO of HOG_PRIORITY)."""

import os
import subprocess
import time

from tests.sound import numbered_frames
from tests.sound import sound_server as ss

HOG_PRIORITY = 50  # over the feeding thread's round-robin 4


def permitted():
    """Whether this process may run the busy loop (root without the right,
    as in some containers, may not): tried in a child of its own."""
    child = os.fork()
    if child == 0:
        try:
            os.sched_setscheduler(0, os.SCHED_FIFO, os.sched_param(HOG_PRIORITY))
            os._exit(0)
        except OSError:
            os._exit(1)
    return os.waitpid(child, 0)[1] == 0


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


def pin(thread):
    """Pins thread to one processor; answers that processor."""
    processor = max(os.sched_getaffinity(0))
    os.sched_setaffinity(thread, {processor})
    return processor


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


def play_starved(binary, server, folder, times, ms, sink="nul", env=None):
    """tavlin plays the numbered disc into sink (the server's default) at
    full level while its feeding thread is starved times times for ms, a
    second apart; the sink's monitor is recorded. Answers the recording's
    path, tavlin's exit code and what it printed (--audio-stats)."""
    cue = numbered_frames.write_disc(folder, times + 12)
    out = os.path.join(folder, sink + ".wav")
    recorder = server.record(out, sink + ".monitor")
    run = subprocess.Popen([binary, "--state=none", "--cd-image=" + cue, "--audio=auto",
                            "--audio-stats", "--keys=P wait:%d Esc" % (5000 + 1000 * times),
                            "/c:15", "/v:15", "/i"], env=env or server.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        processor = pin(feeding_thread(run.pid, time.monotonic() + 10))
        time.sleep(4.0)  # past the stream's start
        for _ in range(times):
            hog(processor, ms)
            time.sleep(1.0)
        _, stderr = run.communicate(timeout=60)
    finally:
        if run.poll() is None:
            run.kill()
            run.wait()
        ss.stop_recorder(recorder)
    return out, run.returncode, stderr
