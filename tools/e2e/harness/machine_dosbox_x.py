"""DOSBox-X, the second referee: the WebAssembly build of the npm package
`emulators` (pinned in package.json), run headless under Node.js by
dosbox_x_driver.js. The DOS side is the same as DOSBox's (drive C, the key
feeder, RUN.BAT); keys held at the keyboard go in as real key events."""
import json
import os
import shutil
import subprocess
import sys

from tools.e2e.harness import disc as disc_images
from tools.e2e.harness import dos_side
from tools.e2e.harness import scenario as scenarios
from tools.e2e.harness.failure import Failure

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
DRIVER = os.path.join(HERE, "dosbox_x_driver.js")
PACKAGE = os.path.join(ROOT, "node_modules", "emulators", "dist", "wdosbox-x.wasm")
SECONDS = 90
HOLD_MS = 300
CD_FOLDER = "CDROM"  # a folder of drive C that becomes a CD-ROM drive without a disc image
DISC_FOLDER = "DISC"  # where a disc image goes on drive C
# GLFW key codes, which js-dos's sendKeyEvent takes.
KEY_CODES = {"Esc": 256, "Enter": 257, "Tab": 258, "Backspace": 259, "Space": 32, "`": 96,
             "Up": 265, "Down": 264, "Left": 263, "Right": 262}


def config(machine):
    mounts = ["mount c ."]
    for number, letter in enumerate(machine["cd"]):
        if number == 0 and machine.get("image"):
            # A path of the emulator's own file system: see the README on
            # disc images in DOSBox-X.
            image = f"{DISC_FOLDER}/{os.path.basename(machine['image'])}"
            mounts.append(f"imgmount {letter.lower()} {image} -t cdrom")
        else:
            mounts.append(f"mount {letter.lower()} {CD_FOLDER} -t cdrom")
    return dos_side.dosbox_config(machine, mounts)


def setup_lines(machine):
    """DOSBox-X's mixer powers on with the CD level at 15 (0FFh), where a
    Sound Blaster's and the simulated card's power on at 0 (see
    docs/device-differences.md): the run starts from 0."""
    return [] if machine["card"] == "none" else [f"MIXREG {machine['card']} 28=00"]


def key_events(held_keys):
    events = []
    for key in held_keys.split():
        if key not in KEY_CODES and not (len(key) == 1 and key.isalnum()):
            raise Failure(f"no DOSBox-X key event for held key {key}")
        events.append([KEY_CODES[key] if key in KEY_CODES else ord(key.upper()), HOLD_MS])
    return events


# The emulator's WebAssembly now and then traps inside itself on a loaded
# machine (a null function in its own tables), with nothing of the scenario's
# to blame: such a run is started once more, from the same job.
EMULATOR_TRAP = "DOSBox-X stopped: RuntimeError"


def run_driver(job, folder):
    path = os.path.join(folder, "job.json")
    with open(path, "w") as f:
        json.dump(job, f)
    result = start_driver(job, folder, path)
    if result.returncode != 0 and EMULATOR_TRAP in result.stderr:
        sys.stderr.write(result.stderr.strip().splitlines()[-1] + "; started again\n")
        result = start_driver(job, folder, path)
    if result.returncode != 0:
        lines = result.stderr.strip().splitlines()
        raise Failure(lines[-1] if lines else f"the DOSBox-X driver ended with {result.returncode}")


def start_driver(job, folder, path):
    try:
        return subprocess.run(["node", DRIVER, path], capture_output=True, text=True,
                              timeout=job["seconds"] + 30, cwd=folder)
    except FileNotFoundError:
        raise Failure("node is not installed (Debian package nodejs)")
    except subprocess.TimeoutExpired:
        raise Failure(f"DOSBox-X did not finish within {job['seconds'] + 30} s")


def prepare(folder, machine):
    """The emulator's working folder: drive C, with a CD-ROM folder and the
    disc image beside the files."""
    drive = os.path.join(folder, "c")
    cd_folder = os.path.join(drive, CD_FOLDER)
    os.makedirs(cd_folder, exist_ok=True)
    with open(os.path.join(cd_folder, "README.TXT"), "w") as f:
        f.write("a CD-ROM drive without a disc image\n")
    if machine.get("image"):
        disc = os.path.join(drive, DISC_FOLDER)
        os.makedirs(disc, exist_ok=True)
        for name in os.listdir(os.path.dirname(machine["image"])):
            disc_images.copy_image(os.path.join(os.path.dirname(machine["image"]), name),
                                   os.path.join(disc, name))
    return drive


class Referee:
    name = "dosbox-x"
    label = "DOSBox-X"
    clock_reading = "pit"  # how its DOS reads the tick count (harness/clock.py)

    def missing(self, options):
        if not shutil.which("node"):
            return "node is not installed (Debian package nodejs)"
        if not os.path.exists(PACKAGE):
            return "the npm package emulators is not installed (npm ci in the source tree)"
        return dos_side.dos_images_missing(options)

    def run(self, scenario, options, folder):
        machine = scenarios.machine_of(scenario)
        drive = prepare(folder, machine)
        script = scenario.get("keys", "")
        if scenario.get("held_keys"):
            script += f" wait:{SECONDS * 1000}"  # the feeder waits while the keys come
        dos_side.fill_drive_c(drive, scenario, options,
                              dos_side.key_steps(script.strip(), options.key_steps),
                              setup_lines(machine))
        out = os.path.join(folder, "out")
        job = {"drive": drive, "config": config(machine), "out": out, "seconds": SECONDS,
               "done": dos_side.DONE}
        if scenario.get("held_keys"):
            job["keys"] = key_events(scenario["held_keys"])
            shots = scenarios.shot_count(scenario)
            job["after"] = f"SHOT{shots}.SCR" if shots else None
        run_driver(job, folder)
        return dos_side.read_dos_run(out, scenario, self.label)

    def run_batch(self, files, texts, batch, options, folder, sbtype="sb16"):
        machine = scenarios.machine_of({"machine": {"cd": "D", "sbtype": sbtype}})
        drive = prepare(folder, machine)
        dos_side.fill_batch_drive(drive, options, files, texts, batch)
        out = os.path.join(folder, "out")
        job = {"drive": drive, "config": config(machine), "out": out, "seconds": SECONDS,
               "done": dos_side.DONE}
        run_driver(job, folder)
        return out
