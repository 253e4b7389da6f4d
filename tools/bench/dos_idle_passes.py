#!/usr/bin/env python3
"""Idle passes per second of TAVLIN.EXE's interactive loop in DOSBox at a
fixed cycle count.

    tools/bench/dos-idle-passes [--cycles N] [--seconds S] [DOS_BUILD_DIR]

Runs TAVLIN.EXE (no parameters: the interactive environment) under KEYFEED
with the script "shot wait:S shot Esc". KEYFEED notes at each shot the BIOS
tick count and how many key tests (INT 16h 01h) the program has made; the
loop makes one per idle pass, so the two shots give the pass rate in
emulated time. With the default 20000 cycles emulated time follows real
time. Without a folder it builds the DOS tree in build/bench-dos first.
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tools.lib.tool_cli import Parser, run  # noqa: E402
from tools.e2e.harness.machine_dosbox import Referee as DosBox  # noqa: E402

TICKS_PER_SECOND = 1193182 / 65536


def build(folder):
    subprocess.run(["cmake", "-S", os.path.join(ROOT, "dos"), "-B", folder, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder], check=True, stdout=subprocess.DEVNULL)


def shot_marks(report_path):
    marks = {}
    with open(report_path) as f:
        for line in f:
            words = line.split()
            if len(words) == 3 and words[0].startswith("shot"):
                marks[int(words[0][4:])] = (int(words[1]), int(words[2]))
    return marks


def cycles_and_folder(description):
    """The options the DOS benches share (--cycles, --seconds, the images'
    folder), with the images built where no folder was named."""
    parser = Parser(description=description)
    parser.add_argument("--cycles", type=int, default=20000)
    parser.add_argument("--seconds", type=float, default=3.0)
    parser.add_argument("folder", nargs="?")
    options = parser.parse_args()
    if options.cycles <= 0 or not 0 < options.seconds <= 60:
        parser.error("--cycles must be positive and --seconds in (0, 60]")
    folder = options.folder or os.path.join(ROOT, "build", "bench-dos")
    if not options.folder:
        build(folder)
    return options, folder


def main():
    options, folder = cycles_and_folder(__doc__)
    work = tempfile.mkdtemp(prefix="tavlin-bench-")
    try:
        scenario = {"name": "idle", "machine": {"cycles": options.cycles}}
        steps = f"S\nW {int(options.seconds * 1000)}\nS\nK 011B\n"
        drive_c = DosBox().run_steps(scenario, type("Options", (), {"dos_dir": folder}),
                                 os.path.join(work, "dosbox"), steps)
        marks = shot_marks(os.path.join(drive_c, "RUN.TXT"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if 1 not in marks or 2 not in marks:
        sys.exit("dos-idle-passes: the run did not reach both shots")
    (ticks1, tests1), (ticks2, tests2) = marks[1], marks[2]
    seconds = (ticks2 - ticks1) / TICKS_PER_SECOND
    passes = tests2 - tests1
    print(f"TAVLIN.EXE in DOSBox, cycles=fixed {options.cycles}: {passes} idle passes in "
          f"{seconds:.2f} s of emulated time = {passes / seconds:.0f} passes/s "
          f"({1000 * seconds / passes:.2f} ms a pass, 1 ms of it the wait)")


if __name__ == "__main__":
    run("dos-idle-passes", main)
