#!/usr/bin/env python3
"""The CD's level in DOSBox-X, measured: what it plays at CD and master
levels set by TAVLIN.EXE, against the host's volume law.

  tools/bench/dosbox-x-levels [--dos-dir DIR] [--card sb16|sbpro2]

Makes a CUE/BIN disc of a 1 kHz tone at -6 dB (DISC.CUE), gives it with
TAVLIN.EXE (from the DOS build, default build/test/dos) to DOSBox-X (the
`emulators` package under Node.js, as the end-to-end harness runs it),
mounts it (imgmount d DISC/DISC.CUE -t cdrom), starts the play
(TAVLIN /c:15 /v:15 #p) and then sets each pair of levels in turn
(TAVLIN /c:N /v:M), recording a second of DOSBox-X's sound output at each.
Prints each level's RMS in dB against the first (15, 15) beside the host's
law, -4 dB a step of each, and the difference.
"""

import json
import math
import os
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tools.lib.tool_cli import Parser, run as run_tool  # noqa: E402
DRIVER = os.path.join(ROOT, "tools", "bench", "lib", "dosbox-x-sound.js")
LEVELS = [(15, 15), (12, 15), (8, 15), (4, 15), (1, 15), (0, 15), (15, 12), (15, 8), (15, 4),
          (15, 0), (8, 8), (14, 15)]
SECONDS_OF_TONE = 80


def host_db(cd, master):
    if cd == 0 or master == 0:
        return None
    return 0.0 - 4.0 * (15 - cd) - 4.0 * (15 - master)


def write_disc(folder):
    disc = os.path.join(folder, "DISC")
    os.makedirs(disc)
    second = bytearray()
    for n in range(44100):
        v = int(round(16000 * math.sin(2 * math.pi * 1000 * n / 44100)))
        second += struct.pack("<hh", v, v)
    with open(os.path.join(disc, "DISC.BIN"), "wb") as f:
        for _ in range(SECONDS_OF_TONE):
            f.write(second)
    with open(os.path.join(disc, "DISC.CUE"), "w") as f:
        f.write('FILE "DISC.BIN" BINARY\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n')


def run_bat():
    lines = ["@echo off"]
    for n, (cd, master) in enumerate(LEVELS, 1):
        play = " #p" if n == 1 else ""
        lines += [f"TAVLIN /c:{cd} /v:{master}{play} > NUL", f"echo step > STEP{n}.TXT", "pause > NUL"]
    return "\r\n".join(lines) + "\r\n"


def config(card):
    return f"""[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cycles=fixed 20000
[sblaster]
sbtype={card}
sbbase=220
irq=7
dma=1
hdma=5
[speaker]
pcspeaker=false
[autoexec]
mount c .
imgmount d DISC/DISC.CUE -t cdrom
c:
call RUN.BAT
"""


def db(value, reference):
    return 20 * math.log10(value / reference) if value > 0 else None


def main():
    parser = Parser()
    parser.add_argument("--dos-dir", default=os.path.join(ROOT, "build", "test", "dos"))
    parser.add_argument("--card", default="sb16", choices=["sb16", "sbpro2"])
    args = parser.parse_args()
    program = os.path.join(args.dos_dir, "TAVLIN.EXE")
    if not os.path.exists(program):
        sys.exit("no TAVLIN.EXE in %s (build the DOS programs first)" % args.dos_dir)
    with tempfile.TemporaryDirectory() as folder:
        drive = os.path.join(folder, "c")
        os.makedirs(drive)
        write_disc(drive)
        with open(program, "rb") as src, open(os.path.join(drive, "TAVLIN.EXE"), "wb") as dst:
            dst.write(src.read())
        with open(os.path.join(drive, "RUN.BAT"), "w", newline="") as f:
            f.write(run_bat())
        job = {"drive": drive, "config": config(args.card), "steps": len(LEVELS),
               "settle_ms": 600, "record_ms": 1000, "seconds": 240}
        path = os.path.join(folder, "job.json")
        with open(path, "w") as f:
            json.dump(job, f)
        result = subprocess.run(["node", DRIVER, path], capture_output=True, text=True,
                                timeout=300, cwd=ROOT)
    if result.returncode != 0:
        sys.exit(result.stderr.strip() or "the DOSBox-X driver failed")
    measured = json.loads(result.stdout.strip().splitlines()[-1])
    steps = measured["steps"]
    reference = steps[0]["rms"]
    print("DOSBox-X (%s), %d Hz output: a 1 kHz tone at -6 dB, RMS against CD 15, master 15"
          % (args.card, measured["rate"]))
    print("%4s %6s %10s %10s %8s" % ("CD", "master", "DOSBox-X", "host", "diff"))
    for (cd, master), step in zip(LEVELS, steps):
        got, want = db(step["rms"], reference), host_db(cd, master)
        show = lambda v: "silent" if v is None else "%.1f dB" % v
        diff = "" if got is None or want is None else "%+.1f" % (got - want)
        print("%4d %6d %10s %10s %8s" % (cd, master, show(got), show(want), diff))
    print("full level: RMS %.4f, peak %.4f of full scale (%d samples)"
          % (reference, steps[0]["peak"], steps[0]["samples"]))


if __name__ == "__main__":
    run_tool("dosbox-x-levels", main)
