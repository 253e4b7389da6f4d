#!/usr/bin/env python3
"""The demo's speed in DOSBox 0.74 (machine=svga_s3, cycles=fixed 20000 or N):
the time from the program's start to its spiral (all scenes drawn, a pixel
and a bank switch at a time), and the spiral's frames per second, paced by
the retrace and with the grave-accent key held down.

    tools/bench/demo-dosbox [--dos-dir BUILD/dos] [--cycles N]

The key feeder takes a picture at the spiral's start and another after a
wait; the number of strokes between the two pictures is the number of
frames. The grave-accent key is held through a virtual X display (Debian
packages xvfb and xdotool); without them only the paced figures are given.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
from tools.lib.tool_cli import Parser, run as run_tool  # noqa: E402
from tools.e2e.harness import machine_dosbox  # noqa: E402  (the harness's DOSBox configuration)
from tools.e2e.harness.scenario import machine_of  # noqa: E402

WAIT_MS = 2000


def stroke(frame):
    """The pixels and colour of the spiral's stroke of a frame."""
    t = (frame % 360) * 3.14 / 180
    px = int(frame * math.cos(t) / 16) + 140
    py = int(frame * math.sin(t) / 20) + 202
    colour = (57 + frame) % 255 + 1  # 58 ... 255, then 1 ... 255
    return [(px + i, py + 20 + i) for i in range(11)], colour


def frames_drawn(picture):
    """Frames the spiral has run: its last stroke still whole (0..2320)."""
    for frame in range(2319, -1, -1):
        pixels, colour = stroke(frame)
        if all(picture[y * 640 + x] == colour for x, y in pixels):
            return frame + 1
    return 0


def wait_for(path, deadline):
    while not os.path.exists(path):
        if time.time() > deadline:
            raise RuntimeError(f"{os.path.basename(path)} did not come")
        time.sleep(0.005)
    time.sleep(0.2)  # written whole
    return os.stat(path).st_mtime


def run(dos_dir, hold, cycles):
    with tempfile.TemporaryDirectory(prefix="demo-bench-") as folder:
        return run_in(dos_dir, hold, cycles, folder)


def run_in(dos_dir, hold, cycles, folder):
    drive_c = os.path.join(folder, "c")
    os.makedirs(drive_c)
    for name in ["DEMO.EXE", "KEYFEED.COM"]:
        shutil.copy(os.path.join(dos_dir, name), drive_c)
    with open(os.path.join(drive_c, "STEPS.TXT"), "w", newline="\r\n") as f:
        f.write(f"S\nW {WAIT_MS}\nS\n")
    with open(os.path.join(drive_c, "RUN.BAT"), "w", newline="") as f:
        f.write("@echo off\r\necho start >START.TXT\r\nKEYFEED STEPS.TXT DEMO.EXE\r\n")
    config = os.path.join(folder, "dosbox.conf")
    with open(config, "w") as f:
        f.write(machine_dosbox.config(machine_of({"machine": {"cycles": cycles}}), drive_c,
                                      drive_c))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", HOME=folder, SDL_VIDEODRIVER="dummy")
    display = None
    if hold:
        display = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        env["DISPLAY"] = ":" + display.stdout.readline().strip()
        env.pop("SDL_VIDEODRIVER")
    dosbox = subprocess.Popen(["dosbox", "-conf", config, "-noconsole", "-exit"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=folder)
    try:
        deadline = time.time() + 60
        start = wait_for(os.path.join(drive_c, "START.TXT"), deadline)
        first = wait_for(os.path.join(drive_c, "SHOT1.PIC"), deadline)
        if hold:
            window = subprocess.run(["xdotool", "search", "--class", "dosbox"], env=env,
                                    capture_output=True, text=True).stdout.split()[0]
            subprocess.run(["xdotool", "windowfocus", window], env=env)
            subprocess.run(["xdotool", "keydown", "grave"], env=env)
            pressed = time.time()
        second = wait_for(os.path.join(drive_c, "SHOT2.PIC"), deadline)
        if hold:
            subprocess.run(["xdotool", "keyup", "grave"], env=env)
            first = pressed
        dosbox.wait(timeout=30)
        pictures = []
        for name in ["SHOT1.PIC", "SHOT2.PIC"]:
            with open(os.path.join(drive_c, name), "rb") as f:
                pictures.append(f.read())
    finally:
        if dosbox.poll() is None:
            dosbox.kill()
        if display:
            display.terminate()
    frames = frames_drawn(pictures[1]) - frames_drawn(pictures[0])
    return first - start, frames, second - first


def main():
    parser = Parser(description=__doc__)
    parser.add_argument("--dos-dir", default=os.path.join(ROOT, "build", "test", "dos"))
    parser.add_argument("--cycles", type=int, default=20000)
    options = parser.parse_args()
    if not 0 < options.cycles <= 1000000:
        parser.error("--cycles must be in 1..1000000")
    scenes, frames, seconds = run(options.dos_dir, False, options.cycles)
    print(f"DOSBox, cycles=fixed {options.cycles}")
    print(f"DOSBox: start to spiral (all scenes) {scenes:.2f} s")
    print(f"DOSBox: spiral paced by the retrace {frames / seconds:.0f} frames/s "
          f"({frames} frames in {seconds:.2f} s)")
    if shutil.which("Xvfb") and shutil.which("xdotool"):
        _, frames, seconds = run(options.dos_dir, True, options.cycles)
        note = " (all 2320 strokes drawn: more frames than counted)" if frames >= 2318 else ""
        print(f"DOSBox: spiral with the grave-accent key held {frames / seconds:.0f} frames/s "
              f"({frames} frames in {seconds:.2f} s){note}")
    else:
        print("DOSBox: unpaced spiral not measured (needs xvfb and xdotool)")
    return 0


if __name__ == "__main__":
    run_tool("demo-dosbox", main)
