#!/usr/bin/env python3
"""CPU cost of the host's sound path while a CD plays, and underruns.

  tools/bench/sound-cpu [--pairs N] [SECONDS]
  tools/bench/sound-cpu --underruns SECONDS

Starts a PulseAudio server of its own (null sink), then runs the host
tavlin interactive in detached tmux sessions (100 x 30) with a generated
1 kHz disc, the meters moving on a silent microphone (F2): a run with
--audio=none and one with --audio=auto side by side, so both see the same
load, N pairs (default 3) one after the other, which starts first turning
each time. Each run's threads are timed (the kernel's nanoseconds a
thread, not the process's 10 ms ticks) for up to 10 s before the CD plays
and for SECONDS (default 20) while it plays (P); then it leaves (Esc) and
its --audio-stats are read. The difference of a pair while the CD plays
is what the sound costs: the median of the pairs and their spread are
printed, and each thread's share (the main thread against its share
without sound; the sound library's thread). The goal is at most 0.7 % of
one core, with no underruns. It also times the renderer alone (a --keys
run that records SECONDS of CD into a WAV file, against the same run with
--audio=none) and one run with the meters on the CD (F3). With
--underruns it only plays the CD for SECONDS with the meters on it (F3)
and prints the underrun count (600: the ten-minute run).
"""

import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tests.sound import sound_server as ss  # noqa: E402
from tools.lib.tool_cli import Usage, parse, quoted, run, whole_number  # noqa: E402


def build():
    tree = os.path.join(ROOT, "build", "bench")
    if not os.path.exists(os.path.join(tree, "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", tree, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTAVLIN_DOS=OFF"],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", tree, "--target", "tavlin"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(tree, "tavlin")


def long_disc(folder, seconds):
    """A 1 kHz tone at -6 dB, a whole number of periods a second, repeated."""
    import math
    import struct
    second = bytearray()
    for n in range(44100):
        v = int(round(16000 * math.sin(2 * math.pi * 1000 * n / 44100)))
        second += struct.pack("<hh", v, v)
    with open(os.path.join(folder, "long.bin"), "wb") as f:
        for _ in range(seconds):
            f.write(second)
    cue = os.path.join(folder, "long.cue")
    with open(cue, "w") as f:
        f.write('FILE "long.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n')
    return cue


def threads(pid):
    """Each live thread's name, time on a processor (nanoseconds: finer than
    the process's 10 ms ticks) and context switches so far."""
    found = {}
    for task in os.listdir("/proc/%d/task" % pid):
        base = "/proc/%d/task/%s/" % (pid, task)
        try:
            with open(base + "comm") as f:
                name = f.read().strip()
            with open(base + "schedstat") as f:
                ran = int(f.read().split()[0])
            switches = 0
            with open(base + "status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:",
                                        "nonvoluntary_ctxt_switches:")):
                        switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):  # a thread that has just ended
            continue
        found[task] = (name, ran, switches)
    return found


class Window:
    """What the process's threads did between two looks: percent of one core
    and context switches a second, in all and by thread (the main thread
    renders the sources, the sound library's thread mixes for the server)."""

    def __init__(self, pid):
        self.pid, self.start, self.at = pid, threads(pid), time.monotonic()

    def close(self):
        end, seconds = threads(self.pid), time.monotonic() - self.at
        self.seconds = seconds
        self.by_thread = {}
        for task, (name, ran, switches) in end.items():
            ran0, switches0 = self.start.get(task, (name, 0, 0))[1:]
            role = "main" if task == str(self.pid) else name
            cpu, woke = self.by_thread.get(role, (0.0, 0.0))
            self.by_thread[role] = (cpu + (ran - ran0) / 1e9 / seconds * 100,
                                    woke + (switches - switches0) / seconds)
        self.cpu = sum(cpu for cpu, _ in self.by_thread.values())
        self.switches = sum(woke for _, woke in self.by_thread.values())
        return self


class Run:
    """The host tavlin interactive in a detached tmux of its own (100 x 30),
    its --audio-stats kept."""

    def __init__(self, tavlin, cue, server, folder, name, extra):
        self.stats = os.path.join(folder, "stats-%s.txt" % name)
        self.tmux = ["tmux", "-L", "tavlin-sound-bench-%d-%s" % (os.getpid(), name)]
        command = "exec %s --state=none --cd-image=%s --audio-stats %s /c:15 /v:15 /i 2>%s" % (
            tavlin, cue, extra, self.stats)
        subprocess.run(self.tmux + ["-f", "/dev/null", "new-session", "-d", "-x", "100", "-y",
                                    "30", "-e", "XDG_RUNTIME_DIR=" + server.folder, "-e",
                                    "COLORTERM=truecolor", command], check=True)

    def started(self):
        self.pid = int(subprocess.run(self.tmux + ["display", "-p", "#{pane_pid}"],
                                      capture_output=True, text=True, check=True).stdout)

    def key(self, name):
        subprocess.run(self.tmux + ["send-keys", name], check=True)

    def leave(self):
        """Esc, then the report the run printed as it ended."""
        self.key("Escape")
        deadline = time.time() + 10
        while time.time() < deadline and not open(self.stats).read():
            time.sleep(0.2)
        self.kill()
        with open(self.stats) as f:
            return f.read().strip().replace("\n", "; ")

    def kill(self):
        subprocess.run(self.tmux + ["kill-server"], capture_output=True)


def side_by_side(runs, meters_key, idle_seconds, seconds):
    """The runs at once, under the same load: each one's window before the
    play (idle_seconds, 0 for none) and while the CD plays."""
    try:
        time.sleep(2)
        for run in runs:
            run.started()
            run.key(meters_key)
        time.sleep(1)
        idle = [Window(run.pid) for run in runs]
        time.sleep(idle_seconds)
        idle = [window.close() for window in idle]
        for run in runs:
            run.key("P")
        time.sleep(1)
        playing = [Window(run.pid) for run in runs]
        time.sleep(seconds)
        playing = [window.close() for window in playing]
        reports = [run.leave() for run in runs]
    finally:
        for run in runs:
            run.kill()
    return idle, playing, reports


def interactive(tavlin, cue, server, folder, seconds, meters_key, extra="", idle_seconds=None):
    idle_seconds = seconds if idle_seconds is None else idle_seconds
    run = Run(tavlin, cue, server, folder, "one", extra)
    (idle,), (playing,), (report,) = side_by_side([run], meters_key, idle_seconds, seconds)
    report += "; %.0f context switches a second" % playing.switches
    return idle.cpu if idle_seconds else 0.0, playing.cpu, report


def pair(tavlin, cue, server, folder, seconds, first):
    """--audio=none and --audio=auto side by side, meters on a silent
    microphone: only the sound differs (the CD's position lines move in
    both). Which starts first alternates."""
    names = ["none", "auto"] if first == 0 else ["auto", "none"]
    runs = [Run(tavlin, cue, server, folder, name, "--input=silence --audio=" + name)
            for name in names]
    idle, playing, reports = side_by_side(runs, "F2", min(seconds, 10), seconds)
    at = {name: (idle[i], playing[i], reports[i]) for i, name in enumerate(names)}
    return at["none"], at["auto"]


def underruns(report):
    found = re.search(r"audio underruns: (\d+)", report)
    return int(found.group(1)) if found else -1


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def median(values):
    values = sorted(values)
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


def by_thread(windows, mute_windows):
    """The median of each thread's share across the pairs: the main thread
    against its share with --audio=none, the others (the sound library's)
    whole."""
    roles = sorted({role for w in windows for role in w.by_thread if role != "main"})
    parts = ["main thread %+.2f %%" % median(
        [w.by_thread["main"][0] - m.by_thread["main"][0] for w, m in zip(windows, mute_windows)])]
    for role in roles:
        cpu = median([w.by_thread.get(role, (0.0, 0.0))[0] for w in windows])
        woke = median([w.by_thread.get(role, (0.0, 0.0))[1] for w in windows])
        # What a wake-up costs grows with the machine's load.
        parts.append("%s %.2f %% (%.0f wake-ups a second, %.0f us each)"
                     % (role, cpu, woke, cpu / 100 / max(woke, 1) * 1e6))
    return ", ".join(parts)


def rendering(tavlin, cue, folder, seconds):
    def run(audio):
        start = os.times()
        subprocess.run([tavlin, "--state=none", "--cd-image=" + cue, "--audio=" + audio,
                        "--keys=P wait:%d Esc" % (seconds * 1000), "/c:15", "/v:15", "/i"],
                       stdout=subprocess.DEVNULL, check=True)
        end = os.times()
        return (end.children_user + end.children_system) - (start.children_user + start.children_system)
    silent = run("none")
    recorded = run(os.path.join(folder, "bench.wav"))
    return (recorded - silent) / seconds * 100


def underruns_only(seconds):
    tavlin = build()
    server = ss.SoundServer().start()
    try:
        with tempfile.TemporaryDirectory() as folder:
            cue = long_disc(folder, seconds + 30)
            _, playing, report = interactive(tavlin, cue, server, folder, seconds, "F3",
                                             "--audio=auto", idle_seconds=0)
    finally:
        server.close()
    print("%d s of CD, meters on it: %.2f %% of one core; %s" % (seconds, playing, report))


def main():
    values, rest = parse(sys.argv[1:], {"underruns": "SECONDS", "pairs": "N"}, __doc__,
                         keep_others=True)
    if "underruns" in values:
        underruns_only(whole_number(values["underruns"], "--underruns"))
        return
    if len(rest) > 1:
        raise Usage("unexpected argument %s" % quoted(rest[1]))
    seconds = whole_number(rest[0], "SECONDS") if rest else 20
    pairs = whole_number(values["pairs"], "--pairs") if "pairs" in values else 3
    if pairs > 20:
        raise Usage("--pairs is at most 20")
    tavlin = build()
    load_before = load_average()
    server = ss.SoundServer().start()
    try:
        with tempfile.TemporaryDirectory() as folder:
            cue = long_disc(folder, 2 * seconds + 30)
            render = rendering(tavlin, cue, folder, seconds)
            measured = [pair(tavlin, cue, server, folder, seconds, n % 2) for n in range(pairs)]
            # Meters on the CD: the screen moves with the music too.
            idle3, playing3, report3 = interactive(tavlin, cue, server, folder, seconds, "F3",
                                                   "--audio=auto")
    finally:
        server.close()
    mute = [none[1] for none, _ in measured]
    sound = [auto[1] for _, auto in measured]
    costs = [s.cpu - m.cpu for s, m in zip(sound, mute)]
    # The run that missed the most: a gap in any pair shows.
    report = max((auto[2] for _, auto in measured), key=underruns)
    print("rendering to a WAV file: %.2f %% of one core (%d s of CD)" % (render, seconds))
    print("interactive, meters still, CD playing: %.2f %% of one core with --audio=none, "
          "%.2f %% with --audio=auto (%.2f %% before the play)"
          % (median([m.cpu for m in mute]), median([s.cpu for s in sound]),
             median([auto[0].cpu for _, auto in measured])))
    print("with --audio=none: %.0f context switches a second" % median([m.switches for m in mute]))
    print("pairs side by side (--audio=auto less --audio=none, %d s each): %s %% of one core; "
          "median %+.2f, spread %.2f" % (seconds, ", ".join("%+.2f" % c for c in costs),
                                         median(costs), max(costs) - min(costs)))
    # A slower machine (its load, its host) makes every wake-up dearer, of
    # both runs alike: the sound path's share of the run without sound
    # moves much less than the figure in points.
    shares = [100 * (s.cpu - m.cpu) / max(m.cpu, 1e-9) for s, m in zip(sound, mute)]
    print("the same as a share of the run without sound: %s %%; median %+.0f %%"
          % (", ".join("%+.0f" % x for x in shares), median(shares)))
    print("load average %s at the start, %s at the end" % (load_before, load_average()))
    print("by thread while the CD plays (medians): %s" % by_thread(sound, mute))
    print("the sound path while the CD plays: %+.2f %% of one core (goal: at most 0.7 %%); %s; "
          "%.0f context switches a second" % (median(costs), report or "no --audio-stats line",
                                               median([s.switches for s in sound])))
    print("interactive, meters on the CD (F3): %.2f %% before, %.2f %% while it plays; %s"
          % (idle3, playing3, report3 or "no --audio-stats line"))


if __name__ == "__main__":
    run("sound-cpu", main)
