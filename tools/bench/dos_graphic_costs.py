#!/usr/bin/env python3
"""Where a dB-meter frame's and an oscilloscope sweep step's cycles go:
each piece (the ADC reads, the box clear, a pointer, the marker trails, a
pixel, a palette rotation, ...) timed on its own in DOSBox at a fixed cycle
count.

    tools/bench/dos-graphic-costs [--cycles N] [DOS_BUILD_DIR]

Runs GFXCOST.EXE, which times every piece many times with the PIT's
channel 0 (one count per 838 ns of emulated time) and writes the counts;
with cycles=fixed N, DOSBox runs N cycles (about N instructions, plus about
N/1024 for each port read and N/1365 for each port write) in an emulated
millisecond, so the counts give the cycles a piece takes. A frame fits in
one vertical retrace when its pieces add up to less than N / 70 * 1000 / 1000
(at 3000 cycles: about 42,800).
Without a folder it builds the DOS tree in build/bench-dos first.
"""
import os
import shutil
import sys
import tempfile

from tools.e2e.harness import dos_side, machine_dosbox, scenario as scenarios  # noqa: E402
from tools.bench import dos_idle_passes as idle  # noqa: E402
from tools.lib.tool_cli import Parser, run  # noqa: E402

PIT_HZ = 1193182
PROBE = "GFXCOST.EXE"


def read_counts(path):
    counts = {}
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) == 2 and words[1].isdigit():
                counts[words[0]] = int(words[1]) / 100
    return counts


def main():
    parser = Parser(description=__doc__)
    parser.add_argument("--cycles", type=int, default=3000)
    parser.add_argument("folder", nargs="?")
    options = parser.parse_args()
    if not 0 < options.cycles <= 1000000:
        parser.error("--cycles must be in 1..1000000")
    folder = options.folder or os.path.join(idle.ROOT, "build", "bench-dos")
    if not options.folder:
        idle.build(folder)
    work = tempfile.mkdtemp(prefix="tavlin-bench-")
    try:
        drive_c = os.path.join(work, "c")
        dos_side.fill_batch_drive(drive_c, type("Options", (), {"dos_dir": folder}), [PROBE], {},
                                  [PROBE[:-4]])
        machine = scenarios.machine_of({"machine": {"cycles": options.cycles}})
        machine_dosbox.run_headless(machine_dosbox.write_config(work, machine), work)
        report = os.path.join(drive_c, "GFXCOST.TXT")
        if not os.path.exists(report):
            sys.exit(f"dos-graphic-costs: {PROBE} wrote no report")
        counts = read_counts(report)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if "retrace" not in counts:
        sys.exit(f"dos-graphic-costs: {PROBE}'s report is incomplete")
    print(f"DOSBox, cycles=fixed {options.cycles}: cycles a piece (PIT-timed, emulated time); "
          f"a retrace period is {options.cycles * 1000 // 70} cycles")
    for name, count in counts.items():
        if name == "empty":
            continue
        cycles = count / PIT_HZ * options.cycles * 1000
        print(f"  {name:16} {cycles:10.0f}")


if __name__ == "__main__":
    run("dos-graphic-costs", main)
