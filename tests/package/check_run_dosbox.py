#!/usr/bin/env python3
"""tools/run-dosbox's configuration: the machine (S3 VGA, SB16 at 220h),
the parameters passed on, the disc image as D:, and bad input refused with
exit code 2. Then the printed configuration is run for real in DOSBox
(without a window: SDL's dummy drivers, a screen dump appended to the
autoexec), so it must boot, find the card and the disc, and pass the
parameters to TAVLIN.EXE."""
import argparse
import configparser
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "e2e"))
from harness.disc import write_disc_image  # noqa: E402
from harness.machine_dosbox import run_headless  # noqa: E402
from harness.screen import read_screen  # noqa: E402

RUN_DOSBOX = os.path.join(ROOT, "tools", "run-dosbox")


def run_tool(*arguments):
    return subprocess.run([sys.executable, RUN_DOSBOX, *arguments], capture_output=True,
                          text=True)


def sections(text):
    autoexec = text.split("[autoexec]\n", 1)[1].splitlines()
    parser = configparser.ConfigParser()
    parser.read_string(text.split("[autoexec]", 1)[0])
    return parser, autoexec


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dos-dir", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    drive_c = os.path.join(args.work, "c")
    os.makedirs(drive_c)
    for name in ("TAVLIN.EXE", "DEMO.EXE", "SCRDUMP.COM"):
        shutil.copy(os.path.join(args.dos_dir, name), drive_c)
    sheet = write_disc_image([20, 40], os.path.join(args.work, "disc"))
    failures = []

    printed = run_tool(f"--dos-dir={drive_c}", f"--cd-image={sheet}", "--print-config",
                       "/v:7", "/c:12")
    if printed.returncode != 0:
        sys.exit(f"FAIL: run-dosbox --print-config: {printed.stderr}")
    config, autoexec = sections(printed.stdout)
    wanted = {("dosbox", "machine"): "svga_s3", ("sblaster", "sbtype"): "sb16",
              ("sblaster", "sbbase"): "220", ("sblaster", "irq"): "7",
              ("sblaster", "dma"): "1", ("sblaster", "hdma"): "5"}
    for (section, key), value in wanted.items():
        if config.get(section, key, fallback=None) != value:
            failures.append(f"[{section}] {key} is not {value}")
    if f'imgmount d "{os.path.abspath(sheet)}" -t iso' not in autoexec:
        failures.append(f"the disc is not mounted as D: {autoexec}")
    if autoexec[-1] != "TAVLIN.EXE /v:7 /c:12":
        failures.append(f"the autoexec ends with {autoexec[-1]!r}")
    demo = run_tool(f"--dos-dir={drive_c}", "--demo", "--print-config")
    if demo.returncode != 0 or demo.stdout.splitlines()[-1] != "DEMO.EXE":
        failures.append("--demo does not run DEMO.EXE")

    for bad in (["--frobnicate"], ["/v:7\r\nDEL *.*"], ["--cd-image=/nonexistent.cue"],
                ["--demo", "/v:7"], ["/" + "x" * 130]):
        refused = run_tool(f"--dos-dir={drive_c}", "--print-config", *bad)
        if refused.returncode != 2 or "run-dosbox:" not in refused.stderr:
            failures.append(f"{bad!r} gave {refused.returncode}: {refused.stdout[-80:]!r}")

    # The configuration itself, in DOSBox: the program's screen is dumped
    # once it has listed the levels.
    path = os.path.join(args.work, "dosbox.conf")
    with open(path, "w") as file:
        file.write(printed.stdout + "SCRDUMP OUT.SCR\nexit\n")
    run_headless(path, args.work)
    screen = read_screen(os.path.join(drive_c, "OUT.SCR"), "DOSBox")
    text = [screen.text(row).rstrip() for row in range(1, screen.rows + 1)]
    print("\n".join(line for line in text if line))
    for line in ("found D:", "Master Volume     7   7", "CD Audio Volume  12  12"):
        if not any(line in row for row in text):
            failures.append(f"DOSBox's screen lacks {line!r}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("run-dosbox's configuration boots DOSBox with the card, the disc and the parameters")


if __name__ == "__main__":
    main()
