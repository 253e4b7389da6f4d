#!/usr/bin/env python3
"""tools/run-dosbox's configuration: the machine (S3 VGA, SB16 at 220h),
the parameters passed on, the disc image as D:, and bad input refused with
exit code 2 in one line (characters DOSBox's shell acts on among them),
C: a folder of copies, a real run with --exit that ends by itself and
leaves the tree as it was, and one that SIGTERM ends with DOSBox. Then the printed configuration is run in DOSBox
(without a window: SDL's dummy drivers, a screen dump appended to the
autoexec), so it must boot, find the card and the disc, and pass the
parameters to TAVLIN.EXE."""
import argparse
import configparser
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tools.e2e.harness.disc import write_disc_image  # noqa: E402
from tools.e2e.harness.machine_dosbox import run_headless  # noqa: E402
from tools.e2e.harness.screen import read_screen  # noqa: E402

RUN_DOSBOX = os.path.join(ROOT, "tools", "run-dosbox")
# The levels to list, and a parameter with what DOSBox's shell passes on
# unchanged: a quote, a non-ASCII letter, ; = , and ^.
PARAMETERS = ["/v:7", "/c:12", '/x"é;=,^']


def run_tool(*arguments, env=None):
    return subprocess.run([sys.executable, RUN_DOSBOX, *arguments], capture_output=True,
                          text=True, env=env)


def sections(text):
    autoexec = text.split("[autoexec]\n", 1)[1].splitlines()
    parser = configparser.ConfigParser()
    parser.read_string(text.split("[autoexec]", 1)[0])
    return parser, autoexec


def drive_c_of(autoexec):
    return next(line for line in autoexec if line.startswith("mount c ")).split('"')[1]


def digests(folder):
    return {name: hashlib.sha256(open(os.path.join(folder, name), "rb").read()).hexdigest()
            for name in sorted(os.listdir(folder))}


def printed_config(drive_c, sheet, failures):
    """The configuration as printed: the machine, the disc, C: a folder of
    copies of the programs and nothing else, the parameters as given."""
    printed = run_tool(f"--dos-dir={drive_c}", "--cd-image", sheet, "--print-config",
                       *PARAMETERS)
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
    if autoexec[-1] != "TAVLIN.EXE " + " ".join(PARAMETERS):
        failures.append(f"the autoexec ends with {autoexec[-1]!r}")
    copies = drive_c_of(autoexec)
    if os.path.realpath(copies).startswith(os.path.realpath(drive_c)) or \
            sorted(os.listdir(copies)) != ["DEMO.EXE", "TAVLIN.EXE"]:
        failures.append(f"C: is not a folder of copies of the programs: {copies}")
    if copies not in printed.stderr:
        failures.append(f"--print-config does not say where C: is: {printed.stderr!r}")
    return printed.stdout, copies


def refusals(drive_c, work, failures):
    """Bad input: one line on standard error, exit code 2, never a traceback."""
    odd = os.path.join(work, "100%PATH%")
    os.makedirs(odd)
    odd_sheet = write_disc_image([20], odd)
    quote = os.path.join(work, 'a"b')
    quote_sheet = write_disc_image([20], quote)
    cases = [["--frobnicate"], ["/v:7\r\nDEL *.*"], ["--cd-image=/nonexistent.cue"],
             ["--demo", "/v:7"], ["/" + "x" * 130], ["/v:3", ">TAVLIN.EXE"], ["/v:3>TAVLIN.EXE"],
             ["%PATH%"], ["/v:3|DEL"], ["<NUL"], ["/v:\x1b[2J"], [f"--cd-image={odd_sheet}"],
             ["--cd-image", quote_sheet], ["--cd-image"], ["--exit=1"], ["--dos-dir=/nonexistent"]]
    for bad in cases:
        refused = run_tool(f"--dos-dir={drive_c}", "--print-config", *bad)
        lines = refused.stderr.splitlines()
        if refused.returncode != 2 or len(lines) != 1 or not lines[0].startswith("run-dosbox:") \
                or "\x1b" in refused.stderr or refused.stdout:
            failures.append(f"{bad!r} gave {refused.returncode}: {refused.stderr[-200:]!r}")
    # The temporary folder is a path in the autoexec too.
    env = dict(os.environ, TMPDIR=odd)
    refused = run_tool(f"--dos-dir={drive_c}", "--print-config", env=env)
    if refused.returncode != 2 or "TMPDIR" not in refused.stderr:
        failures.append(f"a TMPDIR with % gave {refused.returncode}: {refused.stderr!r}")
    if os.listdir(odd) != os.listdir(os.path.dirname(odd_sheet)) or \
            any(name.startswith("tavlin-dosbox-") for name in os.listdir(odd)):
        failures.append(f"a refused run left its folder in TMPDIR: {os.listdir(odd)}")


def unusual_dos_dir(drive_c, work, failures):
    """The images' folder never reaches the configuration: a line break
    and a section in its name change nothing."""
    folder = os.path.join(work, "dos\n[dosbox]\nmemsize=1\nc:")
    shutil.copytree(drive_c, folder)
    printed = run_tool("--dos-dir", folder, "--print-config", "/v:7")
    if printed.returncode != 0 or "memsize=1" in printed.stdout.splitlines() or \
            printed.stdout.count("[dosbox]") != 1:
        failures.append(f"a --dos-dir with a line break gave {printed.returncode}: "
                        f"{printed.stdout!r} {printed.stderr!r}")
    elif printed.returncode == 0:
        shutil.rmtree(os.path.dirname(drive_c_of(sections(printed.stdout)[1])))


def run_to_the_end(drive_c, work, failures):
    """A real run with --exit: DOSBox ends by itself once the program has,
    the tree's images are untouched and the temporary C: is gone."""
    temporary = os.path.join(work, "tmp")
    os.makedirs(temporary)
    before = digests(drive_c)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=work,
               TMPDIR=temporary)
    # A session of its own, so a DOSBox that does not end goes with the tool.
    ran = subprocess.Popen([sys.executable, RUN_DOSBOX, "--dos-dir", drive_c, "--exit", "/v:7"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env,
                           cwd=work, start_new_session=True)
    try:
        stdout, stderr = ran.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        os.killpg(ran.pid, signal.SIGKILL)
        ran.communicate()
        failures.append("with --exit DOSBox did not end within 60 s")
        return
    if ran.returncode != 0 or "dosbox.conf" not in stdout + stderr:
        failures.append(f"the run with --exit gave {ran.returncode}: {stdout[-300:]!r} "
                        f"{stderr[-300:]!r}")
    left = [name for name in os.listdir(temporary) if name.startswith("tavlin-dosbox-")]
    if left:
        failures.append(f"the run left {left} in TMPDIR")
    if digests(drive_c) != before:
        failures.append("the run changed the images in --dos-dir")


def ended_by_sigterm(drive_c, work, failures):
    """A run without --exit stays at the DOS prompt; SIGTERM to the tool
    ends DOSBox with it and removes the temporary C:."""
    temporary = os.path.join(work, "tmp-term")
    os.makedirs(temporary)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=work,
               TMPDIR=temporary)
    tool = subprocess.Popen([sys.executable, RUN_DOSBOX, "--dos-dir", drive_c, "/v:7"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                            env=env, cwd=work, start_new_session=True)
    started = False
    for _ in range(100):
        folders = [name for name in os.listdir(temporary) if name.startswith("tavlin-dosbox-")]
        if folders and os.path.exists(os.path.join(temporary, folders[0], "dosbox.conf")):
            started = True
            break
        time.sleep(0.1)
    time.sleep(1)  # DOSBox is up
    tool.send_signal(signal.SIGTERM)
    try:
        _, stderr = tool.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        os.killpg(tool.pid, signal.SIGKILL)
        _, stderr = tool.communicate()
        failures.append("SIGTERM: run-dosbox or its DOSBox still running after 30 s")
        return
    left = [name for name in os.listdir(temporary) if name.startswith("tavlin-dosbox-")]
    dosbox = subprocess.run(["pgrep", "-f", temporary], capture_output=True, text=True).stdout
    if not started or tool.returncode != 143 or left or dosbox:
        failures.append(f"SIGTERM: started {started}, exit code {tool.returncode}, left {left}, "
                        f"DOSBox still running: {dosbox!r} {stderr[-200:]!r}")
    if dosbox:
        os.killpg(tool.pid, signal.SIGKILL)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dos-dir", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    drive_c = os.path.join(args.work, "c")
    os.makedirs(drive_c)
    for name in ("TAVLIN.EXE", "DEMO.EXE"):
        shutil.copy(os.path.join(args.dos_dir, name), drive_c)
    sheet = write_disc_image([20, 40], os.path.join(args.work, "my album é"))
    failures = []

    text, copies = printed_config(drive_c, sheet, failures)
    demo = run_tool(f"--dos-dir={drive_c}", "--demo", "--print-config")
    if demo.returncode != 0 or demo.stdout.splitlines()[-1] != "DEMO.EXE":
        failures.append("--demo does not run DEMO.EXE")
    else:
        shutil.rmtree(os.path.dirname(drive_c_of(sections(demo.stdout)[1])))
    exiting = run_tool(f"--dos-dir={drive_c}", "--exit", "--print-config", "/v:7")
    if exiting.returncode != 0 or exiting.stdout.splitlines()[-2:] != ["TAVLIN.EXE /v:7", "exit"]:
        failures.append(f"--exit does not end the autoexec with exit: {exiting.stdout!r}")
    else:
        shutil.rmtree(os.path.dirname(drive_c_of(sections(exiting.stdout)[1])))
    refusals(drive_c, args.work, failures)
    unusual_dos_dir(drive_c, args.work, failures)
    run_to_the_end(drive_c, args.work, failures)
    ended_by_sigterm(drive_c, args.work, failures)

    # The printed configuration itself, in DOSBox: the program's screen is
    # dumped once it has listed the levels.
    shutil.copy(os.path.join(args.dos_dir, "SCRDUMP.COM"), copies)
    path = os.path.join(args.work, "dosbox.conf")
    with open(path, "w") as file:
        file.write(text + "SCRDUMP OUT.SCR\nexit\n")
    run_headless(path, args.work)
    screen = read_screen(os.path.join(copies, "OUT.SCR"), "DOSBox")
    shutil.rmtree(os.path.dirname(copies))
    rows = [screen.text(row).rstrip() for row in range(1, screen.rows + 1)]
    print("\n".join(row for row in rows if row))
    # The odd parameter reaches the program byte for byte: its UTF-8 bytes
    # show as code page 437 characters in the error line.
    odd = PARAMETERS[2].encode("utf-8").decode("cp437")
    for line in ("found D:", "Master Volume     7   7", "CD Audio Volume  12  12",
                 f"Error in parameter (3: {odd}) !"):
        if not any(line in row for row in rows):
            failures.append(f"DOSBox's screen lacks {line!r}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("run-dosbox's configuration boots DOSBox with the card, the disc and the parameters; "
          "bad input is refused in one line")


if __name__ == "__main__":
    main()
