#!/usr/bin/env python3
"""Frames per second of TAVLIN.EXE's graphic screens in DOSBox at a fixed
cycle count: the dB meter (Shift+F7) and the oscilloscope (F7).

    tools/bench/dos-graphic-frames [--cycles N] [--seconds S] [DOS_BUILD_DIR]

Runs TAVLIN.EXE under KEYFEED: the screen's key, then two shots S seconds
apart, then Esc twice. Each screen tests the keyboard (INT 16h 01h) once a
frame (the dB meter) or once a sweep (the oscilloscope), and KEYFEED
notes the BIOS tick count and the key tests at each shot, so the two shots
give the rate in emulated time. The dB meter waits for the vertical retrace
(70 a second) each frame: its rate shows whether a frame's drawing fits in
one retrace at the cycle count (--cycles 3000 is a 386SX-class PC); where
the cycles of a frame go, tools/bench/dos-graphic-costs says.
Without a folder it builds the DOS tree in build/bench-dos first.
"""
import os
import shutil
import sys
import tempfile

from tools.e2e.harness.machine_dosbox import Referee as DosBox  # noqa: E402
from tools.bench import dos_idle_passes as idle  # noqa: E402
from tools.lib.tool_cli import run  # noqa: E402

# The oscilloscope tests the keyboard once a sweep (every column).
SCREENS = [("dB meter (Shift+F7)", "5A00", "frames"), ("oscilloscope (F7)", "4100", "sweeps")]


def main():
    options, folder = idle.cycles_and_folder(__doc__)
    for label, key, unit in SCREENS:
        work = tempfile.mkdtemp(prefix="tavlin-bench-")
        try:
            scenario = {"name": "graphic", "machine": {"cycles": options.cycles}}
            steps = (f"K {key}\nW 500\nS\nW {int(options.seconds * 1000)}\nS\n"
                     "K 011B\nK 011B\n")
            drive_c = DosBox().run_steps(scenario, type("Options", (), {"dos_dir": folder}),
                                         os.path.join(work, "dosbox"), steps)
            marks = idle.shot_marks(os.path.join(drive_c, "RUN.TXT"))
        finally:
            shutil.rmtree(work, ignore_errors=True)
        if 1 not in marks or 2 not in marks:
            sys.exit(f"dos-graphic-frames: the {label} run did not reach both shots")
        (ticks1, tests1), (ticks2, tests2) = marks[1], marks[2]
        seconds = (ticks2 - ticks1) / idle.TICKS_PER_SECOND
        count = tests2 - tests1
        if count <= 0 or seconds <= 0:
            sys.exit(f"dos-graphic-frames: the {label} made no key test between the shots")
        print(f"TAVLIN.EXE {label} in DOSBox, cycles=fixed {options.cycles}: {count} {unit} in "
              f"{seconds:.2f} s of emulated time = {count / seconds:.1f} {unit}/s")


if __name__ == "__main__":
    run("dos-graphic-frames", main)
