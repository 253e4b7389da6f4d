#!/usr/bin/env python3
"""Prints the size of each DOS image, how full its code and data segments
are, and the conventional memory TAVLIN.EXE holds while it runs (measured in
DOSBox at the program's INT 21h 4Ch, by KEYFEED: every memory block the
program owns, its PSP, environment and heap blocks included), and the
largest free block left while the interactive environment is open (its
screen copy and window saves taken from the heap; from the screen dump of a
shot).

    tools/bench/dos-sizes [DOS_BUILD_DIR]

Without a folder it builds the DOS tree in build/bench-dos first.
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tools.e2e.harness.machine_dosbox import Referee as DosBox  # noqa: E402
from tools.e2e.harness.screen import read_screen  # noqa: E402
from tools.lib.tool_cli import Usage, parse, quoted, run  # noqa: E402


def build(folder):
    subprocess.run(["cmake", "-S", os.path.join(ROOT, "dos"), "-B", folder, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder], check=True, stdout=subprocess.DEVNULL)


def map_symbols(path):
    symbols = {}
    with open(path) as f:
        for line in f:
            m = re.match(r"\s+0x([0-9a-f]+)\s+(__\w+) = ", line)
            if m:
                symbols.setdefault(m.group(2), int(m.group(1), 16))
    return symbols


def segments(folder, image):
    symbols = map_symbols(os.path.join(folder, image + ".map"))
    if "__code_size" not in symbols:
        return ""
    code, bss_end = symbols["__code_size"], symbols["__bss_end"]
    data = symbols["__data_file_size"]
    return (f"  code {code:6} of 65536 ({65536 - code:6} free)"
            f"  data+bss {bss_end:6} of 65536 ({65536 - bss_end - 0x2000:6} free"
            f" beside the 8 KB stack; {data} in the file)")


def held_while_running(folder):
    """TAVLIN.EXE /v:7 in DOSBox under KEYFEED, which reports at its exit."""
    options = type("Options", (), {"dos_dir": folder})
    scenario = {"name": "memory", "params": "/v:7"}
    with tempfile.TemporaryDirectory(prefix="tavlin-bench-") as work:
        drive_c = DosBox().run_steps(scenario, options, os.path.join(work, "dosbox"), "")
        report = dict(line.split(" ", 1) for line in
                      open(os.path.join(drive_c, "RUN.TXT")).read().splitlines() if " " in line)
    return int(report["held"]), int(report["free"])


def free_in_environment(folder):
    """The largest free DOS block at a shot of the open environment, and
    once the program has left it."""
    options = type("Options", (), {"dos_dir": folder})
    with tempfile.TemporaryDirectory(prefix="tavlin-bench-") as work:
        drive_c = DosBox().run_steps({"name": "environment"}, options,
                                     os.path.join(work, "dosbox"), "S\nK 011B\n")
        shot = read_screen(os.path.join(drive_c, "SHOT1.SCR"), "DOSBox")
        report = dict(line.split(" ", 1) for line in
                      open(os.path.join(drive_c, "RUN.TXT")).read().splitlines() if " " in line)
    return shot.free_paragraphs * 16, int(report["free"])


def main():
    _, rest = parse(sys.argv[1:], {}, __doc__, keep_others=True)
    folder = rest[0] if rest else os.path.join(ROOT, "build", "bench-dos")
    if not rest:
        build(folder)
    if not os.path.isfile(os.path.join(folder, "TAVLIN.EXE")):
        raise Usage(f"no TAVLIN.EXE in {quoted(folder)}")
    images = sorted(f for f in os.listdir(folder) if re.fullmatch(r"[A-Z]+\.(EXE|COM)", f))
    for image in images:
        size = os.path.getsize(os.path.join(folder, image))
        print(f"{image:12} {size:7} bytes{segments(folder, image)}")
    held, free = held_while_running(folder)
    print(f"TAVLIN.EXE holds {held} bytes ({held // 1024} KB) of conventional memory while it "
          f"runs; {free} bytes ({free // 1024} KB) stay free for its heap")
    open_free, after = free_in_environment(folder)
    print(f"with the interactive environment open the largest free block is {open_free} bytes "
          f"({open_free // 1024} KB): {after - open_free} bytes of heap for the screen copy "
          f"and the windows")


if __name__ == "__main__":
    run("dos-sizes", main)
