#!/usr/bin/env python3
"""The browser page end to end: tools/build-web builds the page into WORK/web,
the host launchers give the reference screens for the same parameters and
keys, `python3 -m http.server` serves the page on localhost, and
tests/web/page_test.mjs drives it in headless Chromium (playwright-core)."""
import argparse
import json
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tests.web.page_server import serving  # noqa: E402

# The page's DOSBox-X answers as its devices do (an SB16 without register
# 0Ch, ...): the host run takes that referee's device profile, so the two
# screens must agree cell for cell (docs/device-differences.md).
PROFILE = "--device-profile=dosbox-x"
# Levels set on the command line, so both machines start from the same
# mixer whatever their power-on levels; then keys that move two of them.
PARAMETERS = "/v:15 /l:0 /c:0 /s:15 /w:15 /m:0 /i"
KEYS = "1 Down Down Down 2 Up Up Up Up"
HOST_MACHINE = ["--state=none", "--input=silence", "--no-cd"]
DEMO_BATCH = ["KEYFEED STEPS.TXT DEMO.EXE", "if errorlevel 1 goto bad", "echo 0>EXIT.TXT",
              "goto end", ":bad", "echo 1>EXIT.TXT", ":end", "SCRDUMP EXIT.SCR",
              "echo done>DONE.TXT"]
# The feeder's script for the demo: a shot at the spiral, then a long wait
# during which the page presses Esc.
DEMO_SCRIPT = "shot wait:120000"


def host_run(launcher, folder, script, parameters):
    os.makedirs(folder)
    command = [launcher, *HOST_MACHINE, f"--keys={script}",
               f"--dump-cells={os.path.join(folder, 'FINAL.SCR')}", f"--shot-dir={folder}",
               *parameters.split()]
    run = subprocess.run(command, capture_output=True, timeout=120)
    if run.returncode != 0:
        sys.exit(f"FAIL: the host run {command} ended with {run.returncode}: {run.stderr!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavlin", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--dos-dir", required=True)
    parser.add_argument("--key-steps", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    web = os.path.join(args.work, "web")
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "build-web"), "--werror",
                    "--dos-dir", args.dos_dir, "--out", web], check=True)
    for name in ("emulators-LICENSE.txt", "LICENSE.txt", "wdosbox-x.wasm", "TAVLIN.EXE"):
        if not os.path.isfile(os.path.join(web, name)):
            sys.exit(f"FAIL: the page's folder lacks {name}")
    host_run(args.tavlin, os.path.join(args.work, "tavlin"), f"shot {KEYS} shot Esc",
             PROFILE + " " + PARAMETERS)
    host_run(args.demo, os.path.join(args.work, "demo"), "shot Esc", "")
    for name in ("KEYFEED.COM", "SCRDUMP.COM"):
        shutil.copy(os.path.join(args.dos_dir, name), args.work)
    steps = subprocess.run([args.key_steps, DEMO_SCRIPT], capture_output=True, text=True,
                           check=True).stdout
    with open(os.path.join(args.work, "STEPS.TXT"), "w", newline="") as file:
        file.write(steps)
    with open(os.path.join(args.work, "RUN.BAT"), "w", newline="") as file:
        file.write("\r\n".join(DEMO_BATCH) + "\r\n")
    tolerated = {"SHOT1.SCR": [], "SHOT2.SCR": []}
    with open(os.path.join(args.work, "test.json"), "w") as file:
        json.dump({"parameters": PARAMETERS, "keys": KEYS, "tolerated": tolerated}, file)

    with serving(web) as base:
        run = subprocess.run(["node", os.path.join(ROOT, "tests", "web", "page_test.mjs"),
                              base + "dos.html", args.work], timeout=480)
    sys.exit(run.returncode)


if __name__ == "__main__":
    main()
