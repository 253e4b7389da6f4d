"""QEMU as a referee: a PC with a real BIOS (SeaBIOS and its VGA BIOS), a
real keyboard controller and PIT, and its own SB16, booting the committed
FreeDOS floppy (tools/e2e/freedos).

Each run unpacks the floppy into its folder, copies drive C's files (the
program, the DOS tools, STEPS.TXT, RUN.BAT: the same as DOSBox gets) onto
it with mtools, with an AUTOEXEC.BAT that calls RUN.BAT and then QEMUEXIT,
which ends QEMU through its isa-debug-exit device. The key feeder plays the
script as on DOSBox; its steps file gets a hold after each shot ("S n"):
the feeder puts the shot's number out on port E9h, QEMU's debug console,
and keeps the screen still while the harness takes a `screendump` of the
VGA through the monitor, so the shot is also seen as the display shows it
(QEMUEXIT does the same for the final screen with number 0). Keys that a
scenario holds at the keyboard go in through the monitor's `sendkey` (real
make and break codes) after the last shot. The files are read back from
the floppy with mtools.

The PC has no coprocessor: AUTOEXEC.BAT first runs NOFPU (dos/tools/nofpu.cpp),
which sets CR0.EM as such a PC's BIOS leaves it and catches INT 7, so an x87
instruction in a program ends it with a report and the mark 87h on the debug
console, and the run fails.

A run proves itself: QEMU must end through QEMUEXIT (exit status 1), the
batch file's DONE.TXT must be on the floppy, and every shot must have come
with its display capture."""
import lzma
import os
import shutil
import subprocess
import tempfile
import time

from tools.e2e.harness import dos_side
from tools.e2e.harness import scenario as scenarios
from tools.e2e.harness.display import read_ppm
from tools.e2e.harness.failure import Failure
from tools.e2e.harness.qemu_monitor import Monitor, MonitorClosed

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FLOPPY = os.path.join(HERE, "freedos", "boot-floppy.img.xz")
QEMU = "qemu-system-i386"
SECONDS = 120  # the demo draws its VESA picture slowly on QEMU (40 s on a busy host)
HOLD_MS = 400     # the feeder keeps a shot on screen this long for the capture
HELD_KEY_MS = 300
HELD_KEYS_AGAIN = 3  # seconds without the run's end before they go in again
HELD_KEY_TRIES = 5
DEBUG_EXIT = 1    # QEMU's status after QEMUEXIT wrote 0 to port 501h: 0 * 2 + 1
FINAL_MARK = 0    # QEMUEXIT's number on the debug port
TRAP_MARK = 0x87  # NOFPU's number on the debug port: a coprocessor instruction trapped
DOS_TOOLS = ["QEMUEXIT.COM", "MIXREG.COM", "NOFPU.COM"]
# The simulated PC's mixer at power-on (host/sim/sound_card.cpp): master,
# voice and FM at 15, everything else 0, register 00h reading 0. QEMU's SB16
# powers on otherwise (master, FM and voice at 8, CD and line at 15, every
# other register FFh; a write to 00h resets it and then reads back as
# written), so its run starts from these, as the screen starts in the
# scenario's text mode.
HOST_POWER_ON_MIXER = (["00=00"] + [f"{r:02X}=00" for r in range(0x01, 0x80)]
                       + ["04=FF", "22=FF", "26=FF"])
MIXREG_ITEMS = 15  # a line: the tool takes 16 words, the port first
# FreeCOM 0.82 pl 3 refuses a batch line whose program gets a tail of 125
# characters or more ("Line too long"); DOS itself carries 126.
FREECOM_TAIL = 124
# The monitor's names for the keys a scenario holds at the keyboard.
SENDKEY_NAMES = {"Esc": "esc", "Space": "spc", "Enter": "ret", "`": "grave_accent",
                 "Tab": "tab", "Up": "up", "Down": "down", "Left": "left", "Right": "right"}
# Files of the floppy itself, not of the run.
FLOPPY_FILES = {"KERNEL.SYS", "COMMAND.COM", "CONFIG.SYS", "AUTOEXEC.BAT", "README.TXT"}


def autoexec(machine):
    lines = ["@echo off", "A:", "NOFPU"]
    if machine["card"] != "none":
        items = HOST_POWER_ON_MIXER
        lines += [f"MIXREG {machine['card']} {' '.join(items[i:i + MIXREG_ITEMS])}"
                  for i in range(0, len(items), MIXREG_ITEMS)]
    return "\r\n".join(lines + ["call RUN.BAT", "QEMUEXIT"]) + "\r\n"


def mtools_env():
    # The floppy's BPB and geometry are fine for DOS; mtools need not check.
    return dict(os.environ, MTOOLS_SKIP_CHECK="1", MTOOLS_NO_VFAT="1")


def mtools(*args):
    result = subprocess.run(list(args), capture_output=True, text=True, env=mtools_env(),
                            timeout=30)
    if result.returncode != 0:
        raise Failure(f"{args[0]} failed: {result.stderr.strip()}")
    return result.stdout


def make_floppy(folder, drive_c, machine):
    """The boot floppy with every file of drive_c and our AUTOEXEC.BAT."""
    image = os.path.join(folder, "floppy.img")
    with lzma.open(FLOPPY) as packed, open(image, "wb") as out:
        shutil.copyfileobj(packed, out)
    with open(os.path.join(drive_c, "AUTOEXEC.BAT"), "w", newline="") as f:
        f.write(autoexec(machine))
    files = [os.path.join(drive_c, name) for name in sorted(os.listdir(drive_c))]
    mtools("mcopy", "-o", "-i", image, *files, "::")
    return image


def read_floppy(image, folder):
    """Every file the run left on the floppy, copied into folder."""
    os.makedirs(folder, exist_ok=True)
    names = [line.split()[-1] for line in mtools("mdir", "-b", "-i", image, "::").splitlines()
             if line.strip()]
    for path in names:
        name = path.split("/")[-1]
        if name.upper() not in FLOPPY_FILES:
            mtools("mcopy", "-o", "-n", "-i", image, "::" + name, os.path.join(folder, name))


def qemu_command(image, machine, monitor, debug):
    command = [QEMU, "-drive", f"file={image},format=raw,if=floppy", "-boot", "order=a",
               "-m", "16", "-display", "none", "-no-reboot", "-net", "none",
               "-device", "isa-debug-exit,iobase=0x501",
               "-monitor", f"unix:{monitor},server,nowait", "-debugcon", f"file:{debug}",
               "-audiodev", "none,id=snd0"]
    if machine["card"] != "none":
        command += ["-device", f"sb16,audiodev=snd0,iobase=0x{machine['card']}"]
    return command


class Session:
    """One QEMU process with its monitor; watches the debug console for the
    feeder's shot numbers and captures the display at each."""

    def __init__(self, folder, image, machine, held_keys, shots):
        self.folder = folder
        self.held_keys = held_keys
        self.shots = shots
        self.captured = []
        self.trapped = False
        self.keys_due = None  # when the held keys go in
        self.presses = 0
        # A Unix socket's path is short (108 bytes): not in the run's folder.
        self.socket_folder = tempfile.mkdtemp(prefix="tavlin-qemu-")
        monitor = os.path.join(self.socket_folder, "monitor.sock")
        self.debug = os.path.join(folder, "debugcon.bin")
        open(self.debug, "wb").close()
        self.log = open(os.path.join(folder, "qemu.log"), "wb")
        self.process = subprocess.Popen(qemu_command(image, machine, monitor, self.debug),
                                        stdout=self.log, stderr=subprocess.STDOUT, cwd=folder)
        try:
            self.monitor = Monitor(monitor, lambda: self.process.poll() is None)
        except MonitorClosed as error:
            self.stop()
            raise Failure(f"QEMU: {error} ({self.log_tail()})")

    def log_tail(self):
        with open(os.path.join(self.folder, "qemu.log"), "rb") as f:
            lines = f.read().decode(errors="replace").strip().splitlines()
        return lines[-1] if lines else "no output"

    def capture(self, mark):
        name = "FINAL.PPM" if mark == FINAL_MARK else f"SHOT{mark}.PPM"
        self.monitor.command(f"screendump {os.path.join(self.folder, name)}")
        self.captured.append(mark)
        if mark == self.shots and self.held_keys:
            # Pressed once the feeder lets the program run again: a key
            # pressed and let go while the program is held is never seen at
            # port 60h.
            self.keys_due = time.time() + HOLD_MS / 1000 + 0.2
        if mark == FINAL_MARK:
            self.keys_due = None

    def press_held_keys(self):
        for key in self.held_keys.split():
            self.monitor.command(f"sendkey {SENDKEY_NAMES.get(key, key.lower())} {HELD_KEY_MS}")
            time.sleep(HELD_KEY_MS / 1000 + 0.1)
        # A busy host can let the program miss them (it reads port 60h in
        # its own loop): pressed again until the run goes on to its end.
        self.presses += 1
        self.keys_due = time.time() + HELD_KEYS_AGAIN if self.presses < HELD_KEY_TRIES else None

    def follow(self):
        """Captures at each mark on the debug console until QEMU ends;
        answers its exit status."""
        deadline = time.time() + SECONDS
        seen = 0
        try:
            while self.process.poll() is None:
                if time.time() > deadline:
                    raise Failure(f"QEMU did not finish within {SECONDS} s")
                with open(self.debug, "rb") as f:
                    marks = f.read()
                for mark in marks[seen:]:
                    if mark == TRAP_MARK:
                        self.trapped = True
                    else:
                        self.capture(mark)
                seen = len(marks)
                if self.keys_due is not None and time.time() >= self.keys_due:
                    self.press_held_keys()
                time.sleep(0.02)
        except MonitorClosed:
            pass  # QEMU ended between a mark and its capture: counted below
        self.process.wait(timeout=SECONDS)
        return self.process.returncode

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.socket_folder, ignore_errors=True)


def run_floppy(folder, drive_c, machine, held_keys="", shots=0, trap_expected=False):
    """Boots QEMU with drive_c's files on the floppy; answers the folder
    the files it left were copied to, and the display captures. A
    coprocessor instruction fails the run, unless one is what it checks."""
    if shots >= TRAP_MARK:
        raise Failure(f"QEMU: {shots} shots: the debug port's mark {TRAP_MARK} is NOFPU's")
    image = make_floppy(folder, drive_c, machine)
    session = Session(folder, image, machine, held_keys, shots)
    try:
        status = session.follow()
    finally:
        session.stop()
        if hasattr(session, "monitor"):
            session.monitor.close()
    if status != DEBUG_EXIT:
        raise Failure(f"QEMU ended with status {status}, not through QEMUEXIT "
                      f"({session.log_tail()})")
    if session.trapped != trap_expected:
        raise Failure("QEMU: a coprocessor instruction trapped (INT 7 on a PC without one)"
                      if session.trapped else "QEMU: no coprocessor instruction trapped")
    results = os.path.join(folder, "a")
    read_floppy(image, results)
    if not os.path.exists(os.path.join(results, dos_side.DONE)):
        raise Failure("QEMU: the batch file did not run to its end (no DONE.TXT)")
    return results, session.captured


def held_script(steps, scenario):
    """The feeder's steps with a hold after each shot, and for held keys a
    long wait after the last, during which the monitor presses them."""
    lines = [f"S {HOLD_MS}" if line.strip() == "S" else line for line in steps.splitlines()]
    if scenario.get("held_keys"):
        lines.append(f"W {SECONDS * 1000}")
    return "\n".join(lines) + ("\n" if lines else "")


def opens_help_in_43_rows(scenario):
    """A 43-row scenario whose keys open the help (F1): its script pages
    through three help pages, and in the 50 rows QEMU gives there are two
    (qemu-no-43-rows), so the keys after them land elsewhere."""
    return (scenarios.machine_of(scenario)["rows"] == 43
            and "F1" in scenario.get("keys", "").split())


class Referee:
    name = "qemu"
    label = "QEMU"
    clock_reading = "dos"  # how its DOS reads the tick count (harness/clock.py)
    # PLATEST lines that fail here by a listed difference (differences.json).
    listed_checks = {
        "FAIL text mode rows (00000032)": "qemu-no-43-rows",
        "FAIL MSCDEX reports drive D: (00000000)": "qemu-no-cd-audio",
        "FAIL MSCDEX writes drive letters at ES:BX (00000000)": "qemu-no-cd-audio",
    }

    def declines(self, scenario):
        """Why this referee does not run a scenario, or None."""
        if scenarios.machine_of(scenario)["cd"]:
            return "QEMU plays no CD audio: CD scenarios run on the other referees"
        if len(scenario.get("params", "")) > FREECOM_TAIL:
            return ("FreeCOM 0.82 answers \"Line too long\" to a batch line with a tail this "
                    "long: the longest tails run on the other referees")
        if opens_help_in_43_rows(scenario):
            return ("QEMU's VGA BIOS gives 50 rows for 43, where the help has two pages, not "
                    "three: a 43-row script through the help runs on the other referees")
        return None

    def missing(self, options):
        for tool in (QEMU, "mcopy", "mdir"):
            if not shutil.which(tool):
                return f"{tool} is not installed (Debian packages qemu-system-x86, mtools)"
        if not os.path.exists(FLOPPY):
            return f"the boot floppy {FLOPPY} is not there"
        problem = dos_side.dos_images_missing(options)
        if problem:
            return problem
        for name in DOS_TOOLS:
            if not os.path.exists(os.path.join(options.dos_dir, name)):
                return f"no {name} in {options.dos_dir} (the DOS build)"
        return None

    def run(self, scenario, options, folder):
        declined = self.declines(scenario)
        if declined:
            raise Failure(declined)
        machine = scenarios.machine_of(scenario)
        steps = held_script(dos_side.key_steps(scenario.get("keys", ""), options.key_steps),
                            scenario)
        drive_c = os.path.join(folder, "c")
        dos_side.fill_drive_c(drive_c, scenario, options, steps)
        for name in DOS_TOOLS:
            shutil.copy(os.path.join(options.dos_dir, name), drive_c)
        results, captured = run_floppy(folder, drive_c, machine, scenario.get("held_keys", ""),
                                       scenarios.shot_count(scenario))
        run = dos_side.read_dos_run(results, scenario, "QEMU")
        expected = list(range(1, len(run.shots) + 1)) + [FINAL_MARK]
        if captured != expected:
            run.problems.append(f"QEMU: display captured at marks {captured}, "
                                f"expected {expected}")
        for number, shot in enumerate(run.shots, 1):
            shot.displayed = read_ppm(os.path.join(folder, f"SHOT{number}.PPM"))
        if run.final is not None:
            run.final.displayed = read_ppm(os.path.join(folder, "FINAL.PPM"))
        return run

    def run_batch(self, files, texts, batch, options, folder, trap_expected=False):
        """Batch lines on QEMU (a plain run, no scenario): the named files
        of the DOS build and the given text files on the floppy; answers
        the folder the files the run left were copied to."""
        drive_c = os.path.join(folder, "c")
        dos_side.fill_batch_drive(drive_c, options, files + DOS_TOOLS, texts, batch)
        results, _ = run_floppy(folder, drive_c, scenarios.machine_of({}),
                                trap_expected=trap_expected)
        return results
