#!/usr/bin/env python3
"""End-to-end scenarios: each runs on the host's simulated PC and in DOSBox,
and the two screens are compared cell by cell (character and attribute).

    e2e.py --tavlin HOST_TAVLIN [--demo HOST_DEMO] --dos-dir DOS_BUILD
           [--key-steps TOOL] [--keep DIR] [--list] [NAME ...]

With no NAME every scenario of scenarios/*.json runs. See README.md.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SCENARIOS = os.path.join(HERE, "scenarios")
DIFFERENCES = os.path.join(ROOT, "docs", "device-differences.md")
DOS_TOOLS = ["KEYFEED.COM", "SCRDUMP.COM", "BRKVEC.COM", "ROWS.COM"]
DOSBOX_SECONDS = 60
HOST_SECONDS = 60
HEADER = 16
TEXT_BUFFER = 32768
DAC_BYTES = 768
SCRIPT_ENDED = 3  # exit code when a program waits for a key nobody types
SECTOR_BYTES = 2352  # one sector of CD audio
FRAMES_PER_SECOND = 75
PICTURE_BYTES = 640 * 480  # a VESA picture dump (dos/tools/picture_dump.h)
# The programs a scenario can run: host launcher option and DOS image.
PROGRAMS = {"tavlin": "TAVLIN.EXE", "demo": "DEMO.EXE"}


class Failure(Exception):
    pass


# --- Screen dumps (format: dos/tools/screen_dump.h) ---------------------------------

MODE13_BYTES = 64000  # mode 13h dumps add the picture after the DAC


class Screen:
    def __init__(self, data, origin):
        graphic = HEADER + TEXT_BUFFER + DAC_BYTES + MODE13_BYTES
        if len(data) not in (HEADER + TEXT_BUFFER + DAC_BYTES, graphic) or data[:4] != b"TVSD":
            raise Failure(f"{origin}: not a screen dump ({len(data)} bytes)")
        self.rows, self.column, self.row, self.mode = data[4], data[5], data[6], data[7]
        self.cells = data[HEADER:HEADER + TEXT_BUFFER]
        self.dac = data[HEADER + TEXT_BUFFER:HEADER + TEXT_BUFFER + DAC_BYTES]
        self.picture = data[HEADER + TEXT_BUFFER + DAC_BYTES:]
        self.origin = origin

    def dac_entry(self, index):
        return tuple(self.dac[index * 3:index * 3 + 3])

    def cell(self, column, row):  # 1-based
        offset = (row - 1) * 160 + (column - 1) * 2
        return self.cells[offset], self.cells[offset + 1]

    def text(self, row):
        return bytes(self.cells[(row - 1) * 160:(row - 1) * 160 + 160:2]).decode("cp437")


def read_screen(path, origin):
    try:
        with open(path, "rb") as f:
            return Screen(f.read(), origin)
    except FileNotFoundError:
        raise Failure(f"{origin}: no screen dump {os.path.basename(path)}")


# --- Listed device differences -----------------------------------------------------

def load_scenarios():
    """Every scenario of the scenario files (one file per area), in file order."""
    scenarios = []
    for name in sorted(os.listdir(SCENARIOS)):
        if name.endswith(".json"):
            with open(os.path.join(SCENARIOS, name), encoding="utf-8") as f:
                scenarios.extend(json.load(f))
    return scenarios


def load_differences():
    """Each '## id' section of docs/device-differences.md with lines
    'Tolerated: row starting "TEXT", columns A-B' (or 'row containing "TEXT"',
    or 'rows R-S') lets those cells differ."""
    rules = {}
    current = None
    with open(DIFFERENCES, encoding="utf-8") as f:
        for line in f:
            heading = re.match(r"^## (\S+)", line)
            if heading:
                current = heading.group(1)
                rules[current] = []
                continue
            rule = re.match(r'^Tolerated: row (starting|containing) "(.*)", columns (\d+)-(\d+)',
                            line)
            if rule and current:
                rules[current].append((rule.group(1), rule.group(2), int(rule.group(3)),
                                       int(rule.group(4))))
            rows = re.match(r'^Tolerated: rows (\d+)-(\d+), columns (\d+)-(\d+)', line)
            if rows and current:
                rules[current].append(("rows", (int(rows.group(1)), int(rows.group(2))),
                                       int(rows.group(3)), int(rows.group(4))))
    return rules


def row_matches(line, row, how, text):
    if how == "rows":
        return text[0] <= row <= text[1]
    return line.startswith(text) if how == "starting" else text in line


def tolerated_cells(screen, names, rules):
    cells = set()
    for name in names:
        if name not in rules:
            raise Failure(f"unknown device difference {name} (see docs/device-differences.md)")
        for how, text, first, last in rules[name]:
            for row in range(1, screen.rows + 1):
                if row_matches(screen.text(row), row, how, text):
                    cells.update((c, row) for c in range(first, last + 1))
    return cells


def compare_picture(host, dos, what, scenario):
    """Mode 13h: every pixel outside the scenario's live areas ("live":
    [x1, y1, x2, y2] inclusive) and every DAC entry outside its "flowing"
    ranges ([first, last])."""
    if len(host.picture) != MODE13_BYTES or len(dos.picture) != MODE13_BYTES:
        return [f"{what}: mode 13h without its picture in a dump"]
    live = scenario.get("live", [])
    differing = [(x, y) for y in range(200) for x in range(320)
                 if host.picture[320 * y + x] != dos.picture[320 * y + x]
                 and not any(a <= x <= c and b <= y <= d for a, b, c, d in live)]
    problems = []
    if differing:
        lines = [f"{what}: {len(differing)} pixels differ"]
        for x, y in differing[:12]:
            lines.append(f"  ({x},{y}) host {host.picture[320 * y + x]} "
                         f"DOSBox {dos.picture[320 * y + x]}")
        problems.append("\n".join(lines))
    flowing = scenario.get("flowing", [])
    entries = [i for i in range(256) if host.dac_entry(i) != dos.dac_entry(i)
               and not any(a <= i <= b for a, b in flowing)]
    if entries:
        problems.append(f"{what}: DAC entries differ: {entries[:16]}")
    return problems


def compare(host, dos, what, tolerate, rules, scenario=None):
    problems = []
    if (host.rows, host.mode) != (dos.rows, dos.mode):
        problems.append(f"{what}: rows/mode host {host.rows}/{host.mode:02X}h, "
                        f"DOSBox {dos.rows}/{dos.mode:02X}h")
    elif host.mode == 0x13:
        # The text buffer is not shown (nor mapped in DOSBox) in mode 13h.
        return problems + compare_picture(host, dos, what, scenario or {})
    if (host.column, host.row) != (dos.column, dos.row):
        problems.append(f"{what}: cursor host ({host.column},{host.row}), "
                        f"DOSBox ({dos.column},{dos.row}) (0-based)")
    skip = tolerated_cells(host, tolerate, rules)
    differing = []
    for row in range(1, min(host.rows, dos.rows) + 1):
        for column in range(1, 81):
            if (column, row) in skip:
                continue
            if host.cell(column, row) != dos.cell(column, row):
                differing.append((column, row))
    dac = [i for i in range(256) if host.dac_entry(i) != dos.dac_entry(i)]
    if dac:
        lines = [f"{what}: {len(dac)} DAC entries differ"]
        lines += [f"  DAC {i:02X}h host {host.dac_entry(i)} DOSBox {dos.dac_entry(i)}"
                  for i in dac[:8]]
        problems.append("\n".join(lines))
    if differing:
        lines = [f"{what}: {len(differing)} cells differ"]
        for column, row in differing[:12]:
            (hc, ha), (dc, da) = host.cell(column, row), dos.cell(column, row)
            lines.append(f"  ({column},{row}) host {hc:02X}/{ha:02X} DOSBox {dc:02X}/{da:02X}")
        for row in sorted({r for _, r in differing})[:6]:
            lines.append(f"  host   {row:2}|{host.text(row).rstrip()}")
            lines.append(f"  DOSBox {row:2}|{dos.text(row).rstrip()}")
        problems.append("\n".join(lines))
    return problems


# --- Scenario runs -----------------------------------------------------------------------

def machine_of(scenario):
    machine = {"card": "220", "cd": "", "rows": 25, "sbtype": "sb16", "cycles": 20000}
    machine.update(scenario.get("machine", {}))
    return machine


def host_arguments(machine):
    # DOSBox's ADC answers every conversion with 7Fh, the level at rest.
    args = ["--state=none", "--input=silence", f"--rows={machine['rows']}"]
    args.append("--no-card" if machine["card"] == "none" else f"--card-port={machine['card']}")
    args.append(f"--cd-drives={machine['cd']}" if machine["cd"] else "--no-cd")
    if machine["cd"]:
        args.append("--mscdex-version=2.23")  # what DOSBox's MSCDEX reports
    if machine.get("image"):
        args.append(f"--cd-image={machine['image']}")
    return args


def cue_time(frames):
    return (f"{frames // (60 * FRAMES_PER_SECOND):02d}:{frames // FRAMES_PER_SECOND % 60:02d}:"
            f"{frames % FRAMES_PER_SECOND:02d}")


def write_disc_image(track_seconds, folder):
    """A CUE sheet and its BIN of silent audio tracks, the given number of
    seconds each, one after the other; answers the sheet's path. The BIN is
    a sparse file: nothing of it is written, so a long disc costs no space."""
    os.makedirs(folder)
    lines = ['FILE "DISC.BIN" BINARY']
    frames = 0
    for number, seconds in enumerate(track_seconds, 1):
        lines += [f"  TRACK {number:02d} AUDIO", f"    INDEX 01 {cue_time(frames)}"]
        frames += seconds * FRAMES_PER_SECOND
    with open(os.path.join(folder, "DISC.BIN"), "wb") as f:
        f.truncate(frames * SECTOR_BYTES)
    sheet = os.path.join(folder, "DISC.CUE")
    with open(sheet, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    return sheet


def with_disc_image(scenario, folder):
    """The scenario with its machine's `disc` (track lengths in seconds)
    made into an image in folder, for the first CD-ROM drive of both runs."""
    machine = scenario.get("machine", {})
    if "disc" not in machine:
        return scenario
    if not machine.get("cd"):
        raise Failure("a disc needs a CD-ROM drive (machine.cd)")
    image = write_disc_image(machine["disc"], folder)
    return dict(scenario, machine=dict(machine, image=image))


def dosbox_script(scenario):
    """The feeder's script: the scenario's keys, then, where keys are held
    at the keyboard, a long wait during which they come."""
    script = scenario.get("keys", "")
    if scenario.get("held_keys"):
        script += f" wait:{DOSBOX_SECONDS * 1000}"
    return dict(scenario, keys=script.strip())


def key_steps(scenario, tool):
    script = scenario.get("keys", "")
    if not script:
        return ""
    if not tool:
        raise Failure("this scenario has a key script; the host key-steps tool is needed")
    result = subprocess.run([tool, script], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise Failure(f"key script refused: {result.stderr.strip()}")
    return result.stdout


def program_of(scenario):
    return scenario.get("program", "tavlin")


def run_host(scenario, options, folder):
    machine = machine_of(scenario)
    os.makedirs(folder)
    launcher = getattr(options, program_of(scenario))
    if not launcher:
        raise Failure(f"the host launcher {program_of(scenario)} is needed (--{program_of(scenario)})")
    command = [launcher] + host_arguments(machine)
    script = " ".join(filter(None, [scenario.get("keys", ""), scenario.get("held_keys", "")]))
    if script:
        command += [f"--keys={script}"]
    # Shots come as SHOTn.SCR next to the end-of-run FINAL.SCR (and, in a
    # graphic mode, as shot-NNN.png beside them).
    command += [f"--dump-cells={os.path.join(folder, 'FINAL.SCR')}", f"--shot-dir={folder}"]
    command += scenario.get("params", "").split()
    result = subprocess.run(command, capture_output=True, timeout=HOST_SECONDS)
    return result.returncode


EXIT_CODES = [0, 1, 2, 3, 255]


def batch_file(scenario, machine):
    params = scenario.get("params", "")
    lines = ["@echo off", f"ROWS {machine['rows']}", "BRKVEC BRK1.TXT",
             f"KEYFEED STEPS.TXT {PROGRAMS[program_of(scenario)]} {params}".rstrip()]
    for code in sorted(EXIT_CODES, reverse=True):
        lines.append(f"if errorlevel {code} goto code{code}")
    for code in sorted(EXIT_CODES, reverse=True):
        lines += [f":code{code}", f"echo {code} >EXIT.TXT", "goto done"]
    lines += [":done", "SCRDUMP FINAL.SCR", "BRKVEC BRK2.TXT"]
    return "\r\n".join(lines) + "\r\n"


def dosbox_config(machine, drive_c, drive_cd):
    card = machine["card"]
    sound = "sbtype=none" if card == "none" else f"sbtype={machine['sbtype']}\nsbbase={card}"
    mounts = [f'mount c "{drive_c}"']
    for number, letter in enumerate(machine["cd"]):
        if number == 0 and machine.get("image"):
            mounts.append(f'imgmount {letter.lower()} "{machine["image"]}" -t iso')
        else:
            mounts.append(f'mount {letter.lower()} "{drive_cd}" -t cdrom')
    return f"""[sdl]
output=surface
[dosbox]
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
exit
"""


def run_dosbox(scenario, options, folder, steps):
    machine = machine_of(scenario)
    drive_c = os.path.join(folder, "c")
    drive_cd = os.path.join(folder, "cd")
    os.makedirs(drive_c)
    os.makedirs(drive_cd)
    for name in [PROGRAMS[program_of(scenario)]] + DOS_TOOLS:
        shutil.copy(os.path.join(options.dos_dir, name), drive_c)
    with open(os.path.join(drive_c, "STEPS.TXT"), "w", newline="\r\n") as f:
        f.write(steps)
    with open(os.path.join(drive_c, "RUN.BAT"), "w", newline="") as f:
        f.write(batch_file(scenario, machine))
    config = os.path.join(folder, "dosbox.conf")
    with open(config, "w") as f:
        f.write(dosbox_config(machine, drive_c, drive_cd))
    if scenario.get("held_keys"):
        run_dosbox_with_display(config, folder, drive_c, scenario)
    else:
        run_dosbox_config(config, folder)
    return drive_c


# Keys held down at the keyboard itself (port 60h shows their make codes):
# KEYFEED can only put keys into the BIOS buffer, and DOSBox 0.74 has no
# controller command that fakes a keyboard byte, so these go in as real key
# events, through a virtual X display, once the feeder has taken its shots.
DISPLAY_ATTEMPTS = 2
X_KEYS = {"Esc": "Escape", "`": "grave", "Space": "space", "Enter": "Return"}


def shot_count(scenario):
    return scenario.get("keys", "").split().count("shot")


def run_dosbox_with_display(config, folder, drive_c, scenario):
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            raise Failure(f"{tool} is needed for held keys (Debian packages xvfb, xdotool)")
    # A DOSBox that dies before it opens its window (SDL losing the race with a
    # busy X server) is started once more before the scenario counts as failed.
    for attempt in range(DISPLAY_ATTEMPTS):
        if attempt_with_display(config, folder, drive_c, scenario, attempt + 1 == DISPLAY_ATTEMPTS):
            return


def attempt_with_display(config, folder, drive_c, scenario, last_attempt):
    """Answers False when DOSBox ended or showed no window before its keys came."""
    # -displayfd: the server picks a free display and says which.
    display = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    env = dict(os.environ, DISPLAY=":" + display.stdout.readline().strip(),
               SDL_AUDIODRIVER="dummy", HOME=folder)
    env.pop("SDL_VIDEODRIVER", None)
    dosbox = None
    try:
        dosbox = subprocess.Popen(["dosbox", "-conf", config, "-noconsole", "-exit"], env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=folder)
        last_shot = os.path.join(drive_c, f"SHOT{shot_count(scenario)}.SCR")
        deadline = time.time() + DOSBOX_SECONDS
        while (shot_count(scenario) and not os.path.exists(last_shot) and dosbox.poll() is None
               and time.time() < deadline):
            time.sleep(0.2)
        time.sleep(0.5)  # the shot's files are complete
        window = []
        while not window and dosbox.poll() is None and time.time() < deadline:
            window = subprocess.run(["xdotool", "search", "--class", "dosbox"], env=env,
                                    capture_output=True, text=True).stdout.split()
            if not window:
                time.sleep(0.2)
        if not window:
            if not last_attempt:
                return False
            raise Failure("DOSBox opened no window on the virtual display")
        subprocess.run(["xdotool", "windowfocus", window[0]], env=env)
        for key in scenario["held_keys"].split():
            name = X_KEYS.get(key, key)
            subprocess.run(["xdotool", "keydown", name], env=env)
            time.sleep(0.3)
            subprocess.run(["xdotool", "keyup", name], env=env)
        dosbox.wait(timeout=max(1, deadline - time.time()))
        return True
    except subprocess.TimeoutExpired:
        dosbox.kill()
        raise Failure(f"DOSBox did not finish within {DOSBOX_SECONDS} s")
    finally:
        if dosbox is not None and dosbox.poll() is None:
            dosbox.kill()
            dosbox.wait()
        display.terminate()
        display.wait()


def run_dosbox_config(config, folder):
    # HOME: DOSBox writes its own settings file there on its first run.
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=folder)
    try:
        subprocess.run(["dosbox", "-conf", config, "-noconsole", "-exit"], env=env,
                       capture_output=True, timeout=DOSBOX_SECONDS, cwd=folder)
    except FileNotFoundError:
        raise Failure("dosbox is not installed (Debian package dosbox)")
    except subprocess.TimeoutExpired:
        raise Failure(f"DOSBox did not finish within {DOSBOX_SECONDS} s")


def read_text(path, origin):
    try:
        with open(path, encoding="ascii", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        raise Failure(f"{origin}: {os.path.basename(path)} was not written")


def check_dos_run(drive_c, host_code, problems):
    exit_line = read_text(os.path.join(drive_c, "EXIT.TXT"), "DOSBox").strip()
    report = dict(line.split(" ", 1) for line in
                  read_text(os.path.join(drive_c, "RUN.TXT"), "DOSBox").splitlines() if " " in line)
    if exit_line != str(host_code):
        problems.append(f"exit code: host {host_code}, DOSBox errorlevel {exit_line}")
    if report.get("exit") != exit_line:
        problems.append(f"exit code: errorlevel {exit_line}, feeder saw {report.get('exit')}")
    if host_code != SCRIPT_ENDED and report.get("end") != "exit":
        problems.append(f"the program did not end through INT 21h 4Ch ({report.get('end')})")
    before = read_text(os.path.join(drive_c, "BRK1.TXT"), "DOSBox").strip()
    after = read_text(os.path.join(drive_c, "BRK2.TXT"), "DOSBox").strip()
    if before != after:
        problems.append(f"INT 1Bh vector not put back: {before} before, {after} after")
    return report


def shot_names(folder, extension="SCR"):
    return sorted((f for f in os.listdir(folder) if re.fullmatch(r"SHOT\d+\." + extension, f)),
                  key=lambda f: int(f[4:-4]))


def read_picture(path, origin):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != PICTURE_BYTES:
        raise Failure(f"{origin}: {os.path.basename(path)} is not a picture dump ({len(data)} bytes)")
    return data


def compare_pictures(host_path, dos_path, what):
    host = read_picture(host_path, "host")
    dos = read_picture(dos_path, "DOSBox")
    differing = [i for i in range(PICTURE_BYTES) if host[i] != dos[i]]
    if not differing:
        return []
    lines = [f"{what}: {len(differing)} pixels differ"]
    for i in differing[:12]:
        lines.append(f"  ({i % 640},{i // 640}) host {host[i]} DOSBox {dos[i]}")
    return ["\n".join(lines)]


def run_scenario(scenario, options, rules, work):
    folder = os.path.join(work, scenario["name"])
    scenario = with_disc_image(scenario, os.path.join(folder, "disc"))
    steps = key_steps(dosbox_script(scenario), options.key_steps)
    host_code = run_host(scenario, options, os.path.join(folder, "host"))
    drive_c = run_dosbox(scenario, options, os.path.join(folder, "dosbox"), steps)
    problems = []
    expected = scenario.get("exit")
    if expected is not None and host_code != expected:
        problems.append(f"host exit code {host_code}, scenario expects {expected}")
    check_dos_run(drive_c, host_code, problems)
    tolerate = scenario.get("tolerate", [])
    host_folder = os.path.join(folder, "host")
    host_shots, dos_shots = shot_names(host_folder), shot_names(drive_c)
    if host_shots != dos_shots:
        problems.append(f"shots: host {host_shots}, DOSBox {dos_shots}")
    # A shot in the VESA mode is its picture (SHOTn.PIC): the text buffer is
    # not on screen then.
    host_pictures, dos_pictures = shot_names(host_folder, "PIC"), shot_names(drive_c, "PIC")
    if host_pictures != dos_pictures:
        problems.append(f"pictures: host {host_pictures}, DOSBox {dos_pictures}")
    pictures = [p for p in host_pictures if p in dos_pictures]
    for name in pictures:
        problems += compare_pictures(os.path.join(host_folder, name),
                                     os.path.join(drive_c, name), name)
    for name, rows in scenario.get("host_text", {}).items():
        host = read_screen(os.path.join(host_folder, name), "host")
        for row, text in rows.items():
            if host.text(int(row)).rstrip() != text:
                problems.append(f"{name} row {row} on the host: {host.text(int(row)).rstrip()!r}, "
                                f"expected {text!r}")
    texts = [s for s in host_shots if s in dos_shots and s[:-3] + "PIC" not in pictures]
    for name in texts + ["FINAL.SCR"]:
        host = read_screen(os.path.join(host_folder, name), "host")
        dos = read_screen(os.path.join(drive_c, name), "DOSBox")
        problems += compare(host, dos, name, tolerate, rules, scenario)
    return problems


def run_dos_batch(options, name, files, texts, batch):
    """Runs batch lines in DOSBox (card at 220h, CD-ROM drive D:) with the
    named files of the DOS build and the given text files; answers drive
    C's folder."""
    folder = os.path.join(options.work, name)
    drive_c = os.path.join(folder, "c")
    drive_cd = os.path.join(folder, "cd")
    os.makedirs(drive_c)
    os.makedirs(drive_cd)
    for file in files:
        shutil.copy(os.path.join(options.dos_dir, file), drive_c)
    for file, text in texts.items():
        with open(os.path.join(drive_c, file), "w", newline="\r\n") as f:
            f.write(text)
    with open(os.path.join(drive_c, "RUN.BAT"), "w", newline="") as f:
        f.write("\r\n".join(["@echo off"] + batch) + "\r\n")
    config = os.path.join(folder, "dosbox.conf")
    with open(config, "w") as f:
        f.write(dosbox_config(machine_of({"machine": {"cd": "D"}}), drive_c, drive_cd))
    run_dosbox_config(config, folder)
    return drive_c


def run_platform_checks(options):
    """PLATEST.EXE in DOSBox: the platform layer's own checks."""
    drive_c = run_dos_batch(options, "platform-checks", ["PLATEST.EXE"], {},
                            ["PLATEST alpha /B:7"])
    report = read_text(os.path.join(drive_c, "PLATEST.TXT"), "DOSBox")
    print(report.replace("\r", ""), end="")
    lines = report.splitlines()
    failed = [line for line in lines if not line.startswith("ok ")]
    if failed or len(lines) < 30:
        return [f"{len(failed)} of {len(lines)} platform checks failed"]
    return []


def read_report(path):
    return dict(line.split(" ", 1) for line in read_text(path, "DOSBox").splitlines()
                if " " in line)


def expect(problems, what, got, wanted):
    if got != wanted:
        problems.append(f"{what}: {got!r}, expected {wanted!r}")


def run_feeder_checks(options):
    """KEYFEED with the stand-in program KEYECHO (dos/tools/keyecho.cpp):
    keys in order, a shot at its mark, the exit code passed on, and a
    script that runs out while the program waits."""
    texts = {"STEPS.TXT": "K 1E61\nW 300\nK 3B00\nS\nK 011B\n", "SHORT.TXT": "K 1E61\n"}
    drive_c = run_dos_batch(
        options, "key-feeder", ["KEYFEED.COM", "KEYECHO.COM", "ROWS.COM", "SCRDUMP.COM"], texts,
        ["ROWS 25", "KEYFEED STEPS.TXT KEYECHO.COM", "SCRDUMP FINAL.SCR", "copy RUN.TXT FULL.TXT",
         "ROWS 25", "KEYFEED SHORT.TXT KEYECHO.COM", "SCRDUMP ENDED.SCR"])
    problems = []
    full = read_report(os.path.join(drive_c, "FULL.TXT"))
    expect(problems, "exit code after three keys", full.get("exit"), "3")
    expect(problems, "way out", full.get("end"), "exit")
    expect(problems, "shots", full.get("shots"), "1")
    final = read_screen(os.path.join(drive_c, "FINAL.SCR"), "DOSBox")
    expect(problems, "keys echoed", final.text(1).rstrip(), "1E61 3B00 011B")
    shot = read_screen(os.path.join(drive_c, "SHOT1.SCR"), "DOSBox")
    expect(problems, "keys at the shot", shot.text(1).rstrip(), "1E61 3B00")
    ended = read_report(os.path.join(drive_c, "RUN.TXT"))
    expect(problems, "exit code when the script runs out", ended.get("exit"), str(SCRIPT_ENDED))
    expect(problems, "way out when the script runs out", ended.get("end"), "script")
    screen = read_screen(os.path.join(drive_c, "ENDED.SCR"), "DOSBox")
    expect(problems, "keys before the script ran out", screen.text(1).rstrip(), "1E61")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tavlin", help="the host launcher tavlin")
    parser.add_argument("--demo", help="the host launcher demo (for scenarios of the demo)")
    parser.add_argument("--dos-dir", help="the DOS build tree (TAVLIN.EXE and the tools)")
    parser.add_argument("--key-steps", help="host tool turning a key script into steps")
    parser.add_argument("--keep", help="keep the runs' files in this folder")
    parser.add_argument("--list", action="store_true", help="list the scenarios")
    parser.add_argument("--platform-checks", action="store_true",
                        help="run PLATEST.EXE (the DOS platform layer's checks) instead")
    parser.add_argument("--feeder-checks", action="store_true",
                        help="check KEYFEED with the stand-in program KEYECHO instead")
    parser.add_argument("names", nargs="*")
    options = parser.parse_args()
    scenarios = load_scenarios()
    if options.list:
        for s in scenarios:
            print(s["name"])
        return 0
    if options.platform_checks or options.feeder_checks:
        if not options.dos_dir:
            parser.error("--dos-dir is needed")
        options.work = tempfile.mkdtemp(prefix="tavlin-e2e-")
        check = run_platform_checks if options.platform_checks else run_feeder_checks
        try:
            problems = check(options)
        except Failure as error:
            problems = [str(error)]
        shutil.rmtree(options.work, ignore_errors=True)
        for p in problems:
            print("FAIL " + p)
        return 1 if problems else 0
    if not options.tavlin or not options.dos_dir:
        parser.error("--tavlin and --dos-dir are needed")
    chosen = [s for s in scenarios if not options.names or s["name"] in options.names]
    unknown = set(options.names) - {s["name"] for s in scenarios}
    if unknown:
        parser.error(f"no such scenario: {', '.join(sorted(unknown))}")
    rules = load_differences()
    work = options.keep or tempfile.mkdtemp(prefix="tavlin-e2e-")
    if options.keep and os.path.isdir(work):
        for s in chosen:
            shutil.rmtree(os.path.join(work, s["name"]), ignore_errors=True)
    failed = 0
    for scenario in chosen:
        try:
            problems = run_scenario(scenario, options, rules, work)
        except (Failure, subprocess.TimeoutExpired) as error:
            problems = [str(error)]
        print(f"{'FAIL' if problems else 'ok  '} {scenario['name']}")
        for p in problems:
            print("     " + p.replace("\n", "\n     "))
        failed += bool(problems)
    if not options.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
