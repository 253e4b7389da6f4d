#!/usr/bin/env python3
"""The sound path's five goals in one run, each measured from a recording.

  tools/bench/sound-goals [--gap-seconds N] [--loads N]

1. gaps heard against gaps counted: tools/bench/sound-gaps with N busy
   loops (default 15) for N seconds of CD (default 180), the server's
   threads as it sets them; the gaps the sink played (where the numbered
   frames of its disc moved in the recording of the sink's monitor)
   against --audio-stats;
2. line in from capture:monitor while a player asks the null sink for
   200 ms: the share of 10 ms windows that were silent in tavlin's
   recording;
3. the SINAD of a 1 kHz tone from a 48 kHz 16-bit WAV on line in;
4. the deepest 1 ms dip at a cut of the CD's play (every cut key, tones
   of different pitch);
5. the sound path's CPU while a CD plays: tools/bench/sound-cpu 20 (the
   median of its pairs of runs side by side), with the machine's load
   beside it (other programs move it).
"""

import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BENCH = os.path.join(ROOT, "tools", "bench")
from tests.sound import recorded_tone_test as tones  # noqa: E402
from tests.sound import sound_server as ss  # noqa: E402
from tests.sound import sound_server_test as server_tests  # noqa: E402
from tools.bench.sound_cpu import build  # noqa: E402
from tools.lib.tool_cli import parse, run, whole_number  # noqa: E402


def figure(pattern, text, what):
    found = re.search(pattern, text)
    if found is None:
        raise RuntimeError("no %s in:\n%s" % (what, text))
    return found.groups()


def gaps(seconds, loads):
    out = subprocess.run([os.path.join(BENCH, "sound-gaps"), "--load", str(loads),
                          "--server-as-is", str(seconds)], capture_output=True, text=True,
                         check=True).stdout
    heard, = figure(r"gaps heard in the recording: (\d+)", out, "recording's count")
    counted, = figure(r"audio underruns: (\d+)", out, "--audio-stats line")
    load, = figure(r"(load average [\d.]+)", out, "load")
    return int(heard), int(counted), load, out


def line_in(binary, folder):
    server = ss.SoundServer().start()
    try:
        path = os.path.join(folder, "lr.wav")
        server_tests.write_lr_tones(path, 14)
        silent, _, _ = server_tests.monitor_line_in(binary, folder, server, path, 200)
    finally:
        server.close()
    return silent


def cpu():
    out = subprocess.run([os.path.join(BENCH, "sound-cpu"), "20"], capture_output=True,
                         text=True, check=True).stdout
    cost, = figure(r"the sound path while the CD plays: ([-+][\d.]+) %", out, "CPU figure")
    # The machine's load while it ran: other programs move the figure.
    with open("/proc/loadavg") as f:
        load = f.read().split()[0]
    return float(cost), load, out


def main():
    values, _ = parse(sys.argv[1:], {"gap-seconds": "N", "loads": "N"}, __doc__)
    seconds = whole_number(values["gap-seconds"], "--gap-seconds") if "gap-seconds" in values \
        else 180
    loads = whole_number(values["loads"], "--loads", least=0) if "loads" in values else 15
    binary = build()
    with tempfile.TemporaryDirectory() as folder:
        sinad, _ = tones.line_in_sinad(binary, folder, 48000, 16)
        dips = tones.cut_dips(binary, folder)
        silent = line_in(binary, folder)
    deepest = min(dips, key=lambda d: d[1])
    heard, counted, gap_load, gap_report = gaps(seconds, loads)
    cost, cpu_load, cpu_report = cpu()
    print(gap_report.rstrip())
    print(cpu_report.rstrip())
    rows = [
        ("gaps heard vs counted, %d s of CD under %d busy loops (%s)" % (seconds, loads, gap_load),
         "%d heard, %d counted" % (heard, counted), "counted = heard", heard == counted),
        ("line in from capture:monitor, 10 ms windows silent, 200 ms player",
         "%.1f %%" % (100 * silent), "< 1 %", silent < 0.01),
        ("SINAD of a 1 kHz tone from a 48 kHz WAV", "%.1f dB" % sinad, ">= 70 dB", sinad >= 70),
        ("deepest 1 ms dip at a track change (%s)" % deepest[0], "%.0f %%" % (100 * deepest[1]),
         ">= 50 %", deepest[1] >= 0.5),
        ("sound path CPU (load average %s)" % cpu_load, "%+.2f %%" % cost, "<= 0.7 %",
         cost <= 0.7),
    ]
    print()
    print("| what | measured | goal | met |")
    print("|---|---|---|---|")
    for what, measured, goal, met in rows:
        print("| %s | %s | %s | %s |" % (what, measured, goal, "yes" if met else "NO"))


if __name__ == "__main__":
    run("sound-goals", main)
