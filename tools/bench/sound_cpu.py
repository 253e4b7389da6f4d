#!/usr/bin/env python3
"""CPU cost of the host's sound path while a CD plays, and underruns.

  tools/bench/sound-cpu [SECONDS]
  tools/bench/sound-cpu --underruns SECONDS

Starts a PulseAudio server of its own (null sink), then runs the host
tavlin interactive in a detached tmux (100 x 30) with a generated 1 kHz
disc, the meters moving (F3: the ADC samples the CD). It measures the
process's CPU time for SECONDS (default 20) before the CD plays and for
SECONDS while it plays (P), then leaves (Esc) and reads the underrun
count --audio-stats prints; the same with --audio=none. The difference of
the two figures while the CD plays is what the sound costs: the goal is
under 1 % of one core, with no underruns (SECONDS=600 for the ten-minute
run). It also times the renderer alone:
a --keys run that records SECONDS of CD into a WAV file, against the same
run with --audio=none. With --underruns it only plays the CD for SECONDS
with the meters on it (F3) and prints the underrun count (600: the
ten-minute run).
"""

import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tests.sound import sound_server as ss  # noqa: E402
from tools.lib.tool_cli import parse, run, whole_number  # noqa: E402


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


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wakeups(pid):
    """Context switches of all the process's threads so far."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches:",
                                        "nonvoluntary_ctxt_switches:")):
                        total += int(line.split()[1])
        except FileNotFoundError:  # a thread that has just ended
            pass
    return total


def interactive(tavlin, cue, server, folder, seconds, meters_key, extra="", idle_seconds=None):
    idle_seconds = seconds if idle_seconds is None else idle_seconds
    socket = "tavlin-sound-bench-%d" % os.getpid()
    stats = os.path.join(folder, "stats.txt")
    tmux = ["tmux", "-L", socket]
    command = "exec %s --state=none --cd-image=%s --audio-stats %s /c:15 /v:15 /i 2>%s" % (
        tavlin, cue, extra, stats)
    subprocess.run(tmux + ["-f", "/dev/null", "new-session", "-d", "-x", "100", "-y", "30",
                           "-e", "XDG_RUNTIME_DIR=" + server.folder, "-e", "COLORTERM=truecolor",
                           command], check=True)
    try:
        time.sleep(2)
        pid = int(subprocess.run(tmux + ["display", "-p", "#{pane_pid}"], capture_output=True,
                                 text=True, check=True).stdout)
        subprocess.run(tmux + ["send-keys", meters_key], check=True)
        time.sleep(1)
        before = cpu_seconds(pid)
        time.sleep(idle_seconds)
        idle = cpu_seconds(pid) - before
        subprocess.run(tmux + ["send-keys", "P"], check=True)
        time.sleep(1)
        before, switched = cpu_seconds(pid), wakeups(pid)
        time.sleep(seconds)
        playing = cpu_seconds(pid) - before
        switches = (wakeups(pid) - switched) / seconds
        subprocess.run(tmux + ["send-keys", "Escape"], check=True)
        deadline = time.time() + 10
        while time.time() < deadline and not open(stats).read():
            time.sleep(0.2)
    finally:
        subprocess.run(tmux + ["kill-server"], capture_output=True)
    with open(stats) as f:
        report = f.read().strip().replace("\n", "; ")
    report += "; %.0f context switches a second" % switches
    return idle / max(idle_seconds, 1) * 100, playing / seconds * 100, report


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
    values, rest = parse(sys.argv[1:], {"underruns": "SECONDS"}, __doc__, keep_others=True)
    if "underruns" in values:
        underruns_only(whole_number(values["underruns"], "--underruns"))
        return
    seconds = whole_number(rest[0], "SECONDS") if rest else 20
    tavlin = build()
    server = ss.SoundServer().start()
    try:
        with tempfile.TemporaryDirectory() as folder:
            cue = long_disc(folder, 2 * seconds + 30)
            render = rendering(tavlin, cue, folder, seconds)
            # The same interactive run with and without the sound device,
            # meters on a silent microphone: only the sound differs (the CD's
            # position lines move in both).
            _, mute, report_mute = interactive(tavlin, cue, server, folder, seconds, "F2",
                                     "--input=silence --audio=none")
            idle, playing, report = interactive(tavlin, cue, server, folder, seconds, "F2",
                                                "--input=silence --audio=auto")
            # Meters on the CD: the screen moves with the music too.
            idle3, playing3, report3 = interactive(tavlin, cue, server, folder, seconds, "F3",
                                                   "--audio=auto")
    finally:
        server.close()
    print("rendering to a WAV file: %.2f %% of one core (%d s of CD)" % (render, seconds))
    print("interactive, meters still, CD playing: %.2f %% of one core with --audio=none, "
          "%.2f %% with --audio=auto (%.2f %% before the play)" % (mute, playing, idle))
    print("with --audio=none: %s" % report_mute.split("; ")[-1])
    print("the sound path while the CD plays: %+.2f %% of one core (goal: under 1 %%); %s"
          % (playing - mute, report or "no --audio-stats line"))
    print("interactive, meters on the CD (F3): %.2f %% before, %.2f %% while it plays; %s"
          % (idle3, playing3, report3 or "no --audio-stats line"))


if __name__ == "__main__":
    run("sound-cpu", main)
