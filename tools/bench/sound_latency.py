#!/usr/bin/env python3
"""How soon a change of the CD's level is heard, end to end.

  tools/bench/sound-latency [--tavlin BINARY] [PRESSES]

Starts a PulseAudio server of its own (null sink), records the sink's
monitor with parec (5 ms fragments, each stamped with the monotonic clock
as it arrives), runs the host tavlin interactive in a detached tmux with a
1 kHz disc at full level, and presses C and D (the CD's level down and up)
in turn, PRESSES times (default 20) a second apart. For each press it
finds the first moment of the recording at the new level and answers how
long after the key (the moment before tmux was told to send it) that
moment arrived from the server. The figure is an upper bound of the latency a listener hears
through a device that plays as soon as the server mixes (the null sink):
it includes tmux, the terminal front end, the program, the queue and SDL's
and the server's buffers, and the recorder's own fragment. The goal is
50 ms.
"""

import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
from tests.sound import sound_server as ss  # noqa: E402
from tools.lib.tool_cli import parse, run, whole_number  # noqa: E402
from tools.bench import sound_cpu  # noqa: E402

RATE = 44100
PERIOD = RATE // 1000  # one period of the 1 kHz tone


class Recorder:
    """The monitor's samples (mono) and when each fragment arrived."""

    def __init__(self, server):
        self.process = subprocess.Popen(
            ["parec", "-d", "nul.monitor", "--raw", "--format=s16le", "--channels=1",
             "--rate=%d" % RATE, "--latency-msec=5"], env=server.env, stdout=subprocess.PIPE)
        self.data = bytearray()
        self.arrivals = []  # (monotonic time, samples received by then)
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        while True:
            chunk = self.process.stdout.read1(4096)
            if not chunk:
                return
            self.data += chunk
            self.arrivals.append((time.monotonic(), len(self.data) // 2))

    def stop(self):
        self.process.terminate()
        self.process.wait()
        self.thread.join(5)
        count = len(self.data) // 2
        return list(memoryview(bytes(self.data[:2 * count])).cast("h")), self.arrivals

    def arrival(self, index):
        """When the sample at index had come: the first fragment holding it."""
        for moment, received in self.arrivals:
            if received > index:
                return moment
        return None

    def index_at(self, moment):
        """The number of samples received by a moment."""
        received = 0
        for at, count in self.arrivals:
            if at > moment:
                break
            received = count
        return received


def peak(samples, first, last):
    return max((abs(v) for v in samples[max(first, 0):last]), default=0)


def measure_press(samples, recorder, key_time):
    """The latency of one press: the first sample at the new level (up:
    the first one louder than the old level could be; down: the first
    period quieter than it)."""
    at = recorder.index_at(key_time)
    before = peak(samples, at - 200 * PERIOD, at - 50 * PERIOD)
    after = peak(samples, at + 300 * PERIOD, at + 600 * PERIOD)
    if before == 0 or after == 0 or 0.9 < after / before < 1.1:
        return None, before, after
    threshold = (before * after) ** 0.5
    for start in range(at - 50 * PERIOD, at + 300 * PERIOD):
        if (after > before and abs(samples[start]) > threshold) or \
                (after < before and peak(samples, start, start + PERIOD) < threshold):
            heard = recorder.arrival(start)
            return (heard - key_time) * 1000 if heard else None, before, after
    return None, before, after


def build_tavlin():
    return sound_cpu.build()


def main():
    values, args = parse(sys.argv[1:], {"tavlin": "BINARY"}, __doc__, keep_others=True)
    tavlin = values.get("tavlin")
    presses = whole_number(args[0], "PRESSES") if args else 20
    tavlin = tavlin or build_tavlin()
    server = ss.SoundServer().start()
    socket = "tavlin-latency-bench-%d" % os.getpid()
    tmux = ["tmux", "-L", socket]
    try:
        with tempfile.TemporaryDirectory() as folder:
            cue = ss.write_tone_disc(folder, 1000, 8 + 2 * presses, 16000)
            stats = os.path.join(folder, "stats.txt")
            recorder = Recorder(server)
            command = "exec %s --state=none --cd-image=%s --audio=auto --audio-stats " \
                      "/c:15 /v:15 /i 2>%s" % (tavlin, cue, stats)
            subprocess.run(tmux + ["-f", "/dev/null", "new-session", "-d", "-x", "100", "-y",
                                   "30", "-e", "XDG_RUNTIME_DIR=" + server.folder, command],
                           check=True)
            time.sleep(2)
            subprocess.run(tmux + ["send-keys", "P"], check=True)
            time.sleep(2.5)  # the stream has started and settled
            keys = []
            for n in range(presses):
                before = time.monotonic()
                subprocess.run(tmux + ["send-keys", "CD"[n % 2]], check=True)
                keys.append((before, time.monotonic() - before))
                time.sleep(1)
            subprocess.run(tmux + ["send-keys", "Escape"], check=True)
            deadline = time.time() + 10
            while time.time() < deadline and "underruns" not in open(stats).read():
                time.sleep(0.2)
            samples, _ = recorder.stop()
            with open(stats) as f:
                report = f.read().strip()
    finally:
        subprocess.run(tmux + ["kill-server"], capture_output=True)
        server.close()
    figures = []
    for n, (key_time, tmux_time) in enumerate(keys):
        ms, before, after = measure_press(samples, recorder, key_time)
        print("press %d: peak %d -> %d, heard after %s (tmux took %.1f ms)" %
              (n + 1, before, after, "%.1f ms" % ms if ms is not None else "?",
               tmux_time * 1000))
        if ms is not None:
            figures.append(ms)
    if figures:
        print("a level change heard after %.1f ms on average, %.1f at most, %.1f at least "
              "(%d presses; goal: 50 ms)" % (sum(figures) / len(figures), max(figures),
                                             min(figures), len(figures)))
    print(report.replace("\n", "; "))


if __name__ == "__main__":
    run("sound-latency", main)
