"""What every DOS referee shares: drive C with the program, the DOS tools,
the key feeder's steps and RUN.BAT, and reading back what the run left."""
import os
import shutil
import subprocess

from tools.e2e.harness import scenario as scenarios
from tools.e2e.harness.failure import Failure
from tools.e2e.harness.run import PROGRAM, SCRIPT, Run
from tools.e2e.harness.screen import read_final, read_shots

DOS_TOOLS = ["KEYFEED.COM", "SCRDUMP.COM", "BRKVEC.COM", "ROWS.COM", "MIXREG.COM",
             "SETCLOCK.COM"]
CLOCK = "CLOCK.TXT"  # the time of day DOS read once SETCLOCK had set it
EXIT_CODES = [0, 1, 2, 3, 255]
DONE = "DONE.TXT"  # the batch file's last word: the run is over
# The feeder's command line before the program's own tail: "KEYFEED
# STEPS.TXT TAVLIN.EXE " takes 21 of the 126 characters a DOS command tail
# holds, so a scenario that needs a longer tail runs without the feeder.
FEEDER_WORDS = "KEYFEED STEPS.TXT"


def dosbox_config(machine, mounts, head=""):
    """A dosbox.conf for DOSBox and DOSBox-X alike: an S3 SVGA machine, the
    scenario's card and cycles, no PC speaker, then the mounts and RUN.BAT."""
    card = machine["card"]
    sound = "sbtype=none" if card == "none" else f"sbtype={machine['sbtype']}\nsbbase={card}"
    return f"""{head}[dosbox]
machine=svga_s3
memsize=16
[cpu]
core=normal
cycles=fixed {machine['cycles']}
[sblaster]
{sound}
irq=7
dma=1
hdma=5
[speaker]
pcspeaker=false
[autoexec]
{chr(10).join(mounts)}
c:
call RUN.BAT
"""


def dos_images_missing(options, scenario=None):
    if not options.dos_dir:
        return "the DOS build is needed (--dos-dir)"
    names = [scenarios.PROGRAMS[scenarios.program_of(scenario)]] if scenario else ["TAVLIN.EXE"]
    for name in names + DOS_TOOLS:
        if not os.path.exists(os.path.join(options.dos_dir, name)):
            return f"no {name} in {options.dos_dir} (the DOS build)"
    return None


def key_steps(script, tool):
    """The steps file KEYFEED reads, from the host's own script parser."""
    if not script:
        return ""
    if not tool:
        raise Failure("this scenario has a key script; the host key-steps tool is needed")
    result = subprocess.run([tool, script], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise Failure(f"key script refused: {result.stderr.strip()}")
    return result.stdout


def batch_file(scenario, machine, setup):
    """RUN.BAT: the setup lines (a referee's own, to give its machine the
    state the scenarios assume), the start state, the program, the end."""
    params = scenario.get("params", "")
    program = scenarios.PROGRAMS[scenarios.program_of(scenario)]
    feeder = FEEDER_WORDS + " " if scenario.get("feeder", True) else ""
    # The clock last, so the program starts within the tick it was set to
    # (a scenario run has its tick count: harness/clock.py).
    clock = [f"SETCLOCK {machine['clock_ticks']} >{CLOCK}"] if "clock_ticks" in machine else []
    lines = ["@echo off"] + setup + [f"ROWS {machine['rows']}", "BRKVEC BRK1.TXT"] + clock + [
             f"{feeder}{program} {params}".rstrip()]
    for code in sorted(EXIT_CODES, reverse=True):
        lines.append(f"if errorlevel {code} goto code{code}")
    for code in sorted(EXIT_CODES, reverse=True):
        lines += [f":code{code}", f"echo {code} >EXIT.TXT", "goto done"]
    lines += [":done", "SCRDUMP FINAL.SCR", "BRKVEC BRK2.TXT", f"echo done >{DONE}"]
    return "\r\n".join(lines) + "\r\n"


def fill_drive_c(drive_c, scenario, options, steps, setup=()):
    """Drive C of a scenario's run: the program, the tools, STEPS.TXT and
    RUN.BAT."""
    os.makedirs(drive_c, exist_ok=True)
    for name in [scenarios.PROGRAMS[scenarios.program_of(scenario)]] + DOS_TOOLS:
        shutil.copy(os.path.join(options.dos_dir, name), drive_c)
    with open(os.path.join(drive_c, "STEPS.TXT"), "w", newline="\r\n") as f:
        f.write(steps)
    with open(os.path.join(drive_c, "RUN.BAT"), "w", newline="") as f:
        f.write(batch_file(scenario, scenarios.machine_of(scenario), list(setup)))


def fill_batch_drive(drive_c, options, files, texts, batch):
    """Drive C of a plain batch run: the named files of the DOS build, the
    given text files and RUN.BAT of the batch lines."""
    os.makedirs(drive_c, exist_ok=True)
    for file in files:
        shutil.copy(os.path.join(options.dos_dir, file), drive_c)
    for file, text in texts.items():
        with open(os.path.join(drive_c, file), "w", newline="\r\n") as f:
            f.write(text)
    with open(os.path.join(drive_c, "RUN.BAT"), "w", newline="") as f:
        f.write("\r\n".join(["@echo off"] + batch + [f"echo done >{DONE}"]) + "\r\n")


def read_text(path, origin):
    try:
        with open(path, encoding="ascii", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        raise Failure(f"{origin}: {os.path.basename(path)} was not written")


def read_report(path, origin):
    """The feeder's RUN.TXT (or any file of "word value" lines) as a dict."""
    return dict(line.split(" ", 1) for line in read_text(path, origin).splitlines()
                if " " in line)


def read_dos_run(drive_c, scenario, origin):
    """The Run a DOS referee left on drive C: its shots, FINAL.SCR, the
    errorlevel, how the feeder saw the program end, the INT 1Bh vector."""
    problems = []
    exit_line = read_text(os.path.join(drive_c, "EXIT.TXT"), origin).strip()
    exit_code = int(exit_line) if exit_line.isdigit() else None
    ended_by = PROGRAM
    if scenario.get("feeder", True):
        report = read_report(os.path.join(drive_c, "RUN.TXT"), origin)
        if report.get("exit") != exit_line:
            problems.append(f"errorlevel {exit_line}, the feeder saw {report.get('exit')}")
        ended_by = {"exit": PROGRAM, "script": SCRIPT}.get(report.get("end"), report.get("end"))
    machine = scenarios.machine_of(scenario)
    if "clock_ticks" in machine:
        clock = read_text(os.path.join(drive_c, CLOCK), origin).strip()
        if clock != machine["clock"]:
            problems.append(f"the clock read {clock!r} once set, the host starts at "
                            f"{machine['clock']}")
    before = read_text(os.path.join(drive_c, "BRK1.TXT"), origin).strip()
    after = read_text(os.path.join(drive_c, "BRK2.TXT"), origin).strip()
    if before != after:
        problems.append(f"INT 1Bh vector not put back: {before} before, {after} after")
    final = read_final(drive_c, origin, problems)
    return Run(read_shots(drive_c, origin), final, exit_code, ended_by, problems)
