#!/usr/bin/env python3
"""A command-line run against two "hello" programs, in one run.

    tools/bench/command-line-start [ROUNDS]

Runs `tavlin --state=none /v:7` (output into /dev/null), a C "hello" that
loads the C library alone (c_hello_probe, puts) and a C++ "hello" through
std::cout (hello_probe), all built with -O2, in turn, ROUNDS times (default
100), each five times a turn, the order changing from round to round. Prints
the median of the rounds' ratios of wall time and of CPU time (user + system
from the kernel's accounting of the finished processes), so that a drift in
the machine's speed cancels out, and the machine's load average.
Goals (wall): at most 1.3 times the C hello, at most 1.0 times the C++ one.
(The wall times include starting each process from Python, the same for
every side, which narrows the ratios a little.)
"""
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
from tools.lib.tool_cli import parse, run, whole_number  # noqa: E402
BUILD = os.path.join(ROOT, "build", "bench")
GOALS = {"c_hello_probe": 1.3, "hello_probe": 1.0}
RUNS_A_TURN = 5


def build():
    if not os.path.exists(os.path.join(BUILD, "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", BUILD, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTAVLIN_DOS=OFF"],
                       check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD, "--target", "tavlin", *GOALS],
                   check=True, stdout=subprocess.DEVNULL)


def needed_libraries(path):
    dynamic = subprocess.run(["readelf", "-d", path], check=True, capture_output=True,
                             text=True).stdout
    return [line.split("[")[1].rstrip("]") for line in dynamic.splitlines() if "(NEEDED)" in line]


def turn(argv, null):
    """Wall and CPU seconds of RUNS_A_TURN runs of argv."""
    wall = cpu = 0.0
    for _ in range(RUNS_A_TURN):
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ,
                             file_actions=[(os.POSIX_SPAWN_DUP2, null, 1),
                                           (os.POSIX_SPAWN_DUP2, null, 2)])
        _, status, usage = os.wait4(pid, 0)
        wall += time.perf_counter() - start
        cpu += usage.ru_utime + usage.ru_stime
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"command-line-start: {' '.join(argv)} failed")
    return wall, cpu


def main():
    _, rest = parse(sys.argv[1:], {}, __doc__, keep_others=True)
    rounds = whole_number(rest[0], "ROUNDS") if rest else 100
    build()
    tavlin = [os.path.join(BUILD, "tavlin"), "--state=none", "/v:7"]
    hellos = {name: [os.path.join(BUILD, name)] for name in GOALS}
    floor = needed_libraries(hellos["c_hello_probe"][0])
    if floor != ["libc.so.6"]:
        sys.exit(f"command-line-start: the C hello loads {floor}, not the C library alone")
    sides = [tavlin, *hellos.values()]
    null = os.open(os.devnull, os.O_WRONLY)
    for side in sides:
        turn(side, null)  # warm-up
    times = {name: [] for name in ["tavlin", *GOALS]}
    walls = {name: [] for name in GOALS}
    cpus = {name: [] for name in GOALS}
    load = os.getloadavg()[0]
    for i in range(rounds):
        order = sides[i % 3:] + sides[:i % 3]
        measured = {id(side): turn(side, null) for side in order}
        t = measured[id(tavlin)]
        times["tavlin"].append(t[0] / RUNS_A_TURN)
        for name, side in hellos.items():
            h = measured[id(side)]
            times[name].append(h[0] / RUNS_A_TURN)
            walls[name].append(t[0] / h[0])
            if h[1] > 0:
                cpus[name].append(t[1] / h[1])
    load = (load + os.getloadavg()[0]) / 2
    print("median wall: " + ", ".join(f"{name} {1000 * statistics.median(v):.2f} ms"
                                       for name, v in times.items()) +
          f"; load average {load:.1f} on {os.cpu_count()} cores")
    labels = {"c_hello_probe": "a C hello (libc only)", "hello_probe": "a std::cout hello"}
    for name, goal in GOALS.items():
        wall = statistics.median(walls[name])
        cpu = f", cpu {statistics.median(cpus[name]):.2f}x" if cpus[name] else ""
        print(f"tavlin --state=none /v:7 against {labels[name]}: now {wall:.2f}x wall{cpu} "
              f"(median of {rounds} rounds); goal <= {goal}x wall: "
              f"{'met' if wall <= goal else 'NOT met'}")


run("command-line-start", main)
