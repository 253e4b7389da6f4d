#!/usr/bin/env python3
"""Gaps a listener hears, against what --audio-stats reports.

  tools/bench/sound-gaps [--load N] [--keep FILE.wav] [--server-as-is] [SECONDS]

Starts a PulseAudio server of its own (null sink) and records the sink's
monitor with parecord while the host tavlin plays a disc of numbered
frames (tests/sound/numbered_frames.py) at full level for SECONDS (default 600: ten minutes) in a detached tmux, meters on the
CD (F3), with N busy loops beside it (default 18: more than this
machine's cores), each in a session of its own. The server's threads
run at realtime (round-robin 5, the priority PulseAudio gives its sink's
thread): its main thread, which carries the clients' messages, is
otherwise nice -11 and was found to be what a loaded machine starves;
--server-as-is leaves them as the server set them, as on a desktop. P plays a minute; the seek a second later (')', a
minute on) plays to the end of the disc: the first 3 s of the play (its
start and that seek, both faded) are not searched. Then it looks through the recording for what
the sink played: each place where the disc's frames stop following one
another, how far the frames after it moved (the silence the sink played;
frames dropped move them back) and how much silence the recording holds
there (the monitor also keeps silence the sink's rewind replaced). It
prints each gap with its place and length, the server's own count of underruns (from its log),
how busy the machine was, and the lines --audio-stats printed: the goal
is no gap, and a count that agrees with the recording. A realtime probe (a
thread of its own woken every millisecond) tells when the machine held
up even realtime threads, near which gaps. --keep keeps the
recording and the server's verbose log beside it (FILE.wav.pulse.log).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tools.bench.sound_cpu import build  # noqa: E402
from tools.lib.tool_cli import Usage, parse, quoted, run as run_tool, whole_number  # noqa: E402

OPTIONS = {"load": "N", "keep": "FILE.wav", "server-as-is": None}
from tests.sound import numbered_frames  # noqa: E402
from tests.sound import sound_server as ss  # noqa: E402

def busy_loops(count):
    """Each in a session of its own, as separate programs are: the kernel
    shares the processor between sessions first (autogroup), so loops
    that shared the benchmark's session would weigh as one program."""
    return [subprocess.Popen(["sh", "-c", "while :; do :; done"], start_new_session=True)
            for _ in range(count)]


# A realtime thread of its own (round-robin 5, as the server's) that asks
# to wake every millisecond and notes each wake-up more than 3 ms late:
# what the machine does to a thread that no ordinary load can hold up.
PROBE = r"""
import os, sys, time
os.sched_setscheduler(0, os.SCHED_RR, os.sched_param(5))
out = open(sys.argv[1], "w", buffering=1)
due = time.monotonic()
while True:
    due += 0.001
    time.sleep(max(0.0, due - time.monotonic()))
    late = time.monotonic() - due
    if late > 0.003:
        out.write("%.4f %.2f\n" % (time.monotonic(), late * 1000))
    if late > 0.001:
        due = time.monotonic()
"""


def probe_stalls(path, recording_start):
    """(second of the recording, ms late) of each late wake-up."""
    with open(path) as f:
        return [(float(t) - recording_start, float(ms)) for t, ms in
                (line.split() for line in f if line.strip())]


def cpu_ticks():
    """The machine's busy and stolen ticks so far (/proc/stat)."""
    with open("/proc/stat") as f:
        fields = [int(v) for v in f.readline().split()[1:]]
    idle = fields[3] + fields[4]
    return sum(fields[:8]) - idle, fields[7], sum(fields[:8])


def machine_load(before, after, seconds):
    busy, steal, total = (a - b for a, b in zip(after, before))
    cores = os.cpu_count() or 1
    return ("the machine: %.1f of %d cores busy on average (%.2f stolen by the host), "
            "load average %.1f at the end" % (busy / max(1, total) * cores, cores,
                                             steal / max(1, total) * cores, os.getloadavg()[0]))


def run(tavlin, server, folder, seconds, load):
    cue = numbered_frames.write_disc(folder, seconds + 90)
    stats = os.path.join(folder, "stats.txt")
    socket = "tavlin-sound-gaps-%d" % os.getpid()
    tmux = ["tmux", "-L", socket]
    command = "exec %s --state=none --cd-image=%s --audio=auto --audio-stats /c:15 /v:15 /i 2>%s" % (
        tavlin, cue, stats)
    recording = os.path.join(folder, "sink.wav")
    probe_log = os.path.join(folder, "probe.txt")
    probe = subprocess.Popen([sys.executable, "-c", PROBE, probe_log])
    recording_start = time.monotonic()
    recorder = server.record(recording)
    loops = []
    try:
        subprocess.run(tmux + ["-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30",
                               "-e", "XDG_RUNTIME_DIR=" + server.folder, command], check=True)
        time.sleep(2)
        subprocess.run(tmux + ["send-keys", "F3"], check=True)
        subprocess.run(tmux + ["send-keys", "P"], check=True)
        time.sleep(1)
        subprocess.run(tmux + ["send-keys", ")"], check=True)
        loops = busy_loops(load)
        # F3 again now and then keeps the screen saver's power stages (and
        # their beeps) away: a key resets the idle time.
        end = time.time() + seconds
        while time.time() < end:
            time.sleep(max(0.0, min(20.0, end - time.time())))
            subprocess.run(tmux + ["send-keys", "F3"], check=True)
        for loop in loops:
            loop.kill()
        loops = []
        subprocess.run(tmux + ["send-keys", "Escape"], check=True)
        deadline = time.time() + 10
        while time.time() < deadline and not open(stats).read():
            time.sleep(0.2)
    finally:
        for loop in loops:
            loop.kill()
        subprocess.run(tmux + ["kill-server"], capture_output=True)
        ss.stop_recorder(recorder)
        probe.kill()
        probe.wait()
    with open(stats) as f:
        report = [line.strip() for line in f if line.strip()]
    # The play's start and the seek a second later are faded: not searched.
    return numbered_frames.gaps(recording, 3.0), report, probe_stalls(probe_log, recording_start)


def main():
    values, rest = parse(sys.argv[1:], OPTIONS, __doc__, keep_others=True)
    if len(rest) > 1:
        raise Usage(f"unexpected argument {quoted(rest[1])} (see --help)")
    load = whole_number(values.get("load", "18"), "--load", least=0)
    keep, as_is = values.get("keep"), values.get("server-as-is", False)
    seconds = whole_number(rest[0] if rest else "600", "SECONDS")
    tavlin = build()
    server = ss.SoundServer().start(verbose=True)
    if not as_is:
        server.raise_to_realtime()
    try:
        with tempfile.TemporaryDirectory() as folder:
            before = cpu_ticks()
            (played, gaps), report, stalls = run(tavlin, server, folder, seconds, load)
            load_line = machine_load(before, cpu_ticks(), seconds)
            with open(server.log, errors="replace") as f:
                # Each stream's end is one more (the run's close).
                server_underruns = sum("Implicit underrun" in line for line in f)
            if keep:
                shutil.copyfile(os.path.join(folder, "sink.wav"), keep)
                shutil.copyfile(server.log, keep + ".pulse.log")
    finally:
        server.close()
    if played is None:
        print("the recording is silent: nothing was played")
        sys.exit(1)
    print("%.1f s of play recorded from the sink, %d busy loops beside it, the server's threads %s"
          % (played, load, "as it set them" if as_is else "at realtime"))
    print(load_line)
    heard = numbered_frames.played(gaps, numbered_frames.HEARD_MS)
    for line in numbered_frames.lines(gaps):
        print(line)
    print("gaps heard in the recording: %d (%.1f ms played by the sink)" % (
        len(heard), sum(abs(moved) for _, moved, _ in heard)))
    print(numbered_frames.summary(gaps))
    worst = max(stalls, key=lambda s: s[1], default=(0.0, 0.0))
    print("a realtime probe thread woken every 1 ms: %d wake-ups more than 3 ms late, "
          "%d more than 10 ms, the worst %.1f ms at %.3f s" % (
              len(stalls), sum(ms > 10 for _, ms in stalls), worst[1], worst[0]))
    for at, _, _ in gaps:
        near = [late for t, late in stalls if abs(t - at) < 0.2]
        if near:
            print("  the probe near the gap at %.3f s: %.1f ms late" % (at, max(near)))
    print("the server's log: %d underruns of streams, the close of the run's one of them" %
          server_underruns)
    for line in report:
        print("--audio-stats: " + line)


if __name__ == "__main__":
    run_tool("sound-gaps", main)
