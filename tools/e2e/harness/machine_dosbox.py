"""DOSBox 0.74, the first referee: the DOS images run in it with the key
feeder, headless (SDL's dummy drivers), or on a virtual X display where a
scenario holds keys down at the keyboard."""
import os
import shutil
import subprocess
import time

from tools.e2e.harness import dos_side
from tools.e2e.harness import scenario as scenarios
from tools.e2e.harness.failure import Failure

SECONDS = 60
# Keys held down at the keyboard itself (port 60h shows their make codes):
# KEYFEED can only put keys into the BIOS buffer, and DOSBox 0.74 has no
# controller command that fakes a keyboard byte, so these go in as real key
# events, through a virtual X display, once the feeder has taken its shots.
DISPLAY_ATTEMPTS = 3
X_KEYS = {"Esc": "Escape", "`": "grave", "Space": "space", "Enter": "Return"}


def config(machine, drive_c, drive_cd):
    mounts = [f'mount c "{drive_c}"']
    for number, letter in enumerate(machine["cd"]):
        if number == 0 and machine.get("image"):
            mounts.append(f'imgmount {letter.lower()} "{machine["image"]}" -t iso')
        else:
            mounts.append(f'mount {letter.lower()} "{drive_cd}" -t cdrom')
    return dos_side.dosbox_config(machine, mounts, "[sdl]\noutput=surface\n") + "exit\n"


def feeder_script(scenario):
    """The feeder's script: the scenario's keys, then, where keys are held
    at the keyboard, a long wait during which they come."""
    script = scenario.get("keys", "")
    if scenario.get("held_keys"):
        script += f" wait:{SECONDS * 1000}"
    return script.strip()


def write_config(folder, machine):
    drive_c, drive_cd = os.path.join(folder, "c"), os.path.join(folder, "cd")
    os.makedirs(drive_cd, exist_ok=True)
    path = os.path.join(folder, "dosbox.conf")
    with open(path, "w") as f:
        f.write(config(machine, drive_c, drive_cd))
    return path


def run_headless(config_path, folder):
    # HOME: DOSBox writes its own settings file there on its first run.
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=folder)
    try:
        subprocess.run(["dosbox", "-conf", config_path, "-noconsole", "-exit"], env=env,
                       capture_output=True, timeout=SECONDS, cwd=folder)
    except FileNotFoundError:
        raise Failure("dosbox is not installed (Debian package dosbox)")
    except subprocess.TimeoutExpired:
        raise Failure(f"DOSBox did not finish within {SECONDS} s")


def run_with_display(config_path, folder, drive_c, scenario):
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            raise Failure(f"{tool} is needed for held keys (Debian packages xvfb, xdotool)")
    # A DOSBox that dies before it opens its window (SDL losing the race with a
    # busy X server) is started once more before the scenario counts as failed.
    for attempt in range(DISPLAY_ATTEMPTS):
        if attempt_with_display(config_path, folder, drive_c, scenario,
                                attempt + 1 == DISPLAY_ATTEMPTS):
            return


def attempt_with_display(config_path, folder, drive_c, scenario, last_attempt):
    """Answers False when DOSBox ended or showed no window before its keys came."""
    # -displayfd: the server picks a free display and says which.
    display = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    env = dict(os.environ, DISPLAY=":" + display.stdout.readline().strip(),
               SDL_AUDIODRIVER="dummy", HOME=folder)
    env.pop("SDL_VIDEODRIVER", None)
    dosbox = None
    shots = scenarios.shot_count(scenario)
    try:
        dosbox = subprocess.Popen(["dosbox", "-conf", config_path, "-noconsole", "-exit"],
                                  env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  cwd=folder)
        last_shot = os.path.join(drive_c, f"SHOT{shots}.SCR")
        deadline = time.time() + SECONDS
        while shots and not os.path.exists(last_shot) and dosbox.poll() is None \
                and time.time() < deadline:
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
        raise Failure(f"DOSBox did not finish within {SECONDS} s")
    finally:
        if dosbox is not None and dosbox.poll() is None:
            dosbox.kill()
            dosbox.wait()
        display.terminate()
        display.wait()


class Referee:
    name = "dosbox"
    label = "DOSBox"
    clock_reading = "dos"  # how its DOS reads the tick count (harness/clock.py)

    def missing(self, options):
        if not shutil.which("dosbox"):
            return "dosbox is not installed (Debian package dosbox)"
        return dos_side.dos_images_missing(options)

    def run(self, scenario, options, folder):
        drive_c = os.path.join(folder, "c")
        steps = dos_side.key_steps(feeder_script(scenario), options.key_steps)
        dos_side.fill_drive_c(drive_c, scenario, options, steps)
        config_path = write_config(folder, scenarios.machine_of(scenario))
        if scenario.get("held_keys"):
            run_with_display(config_path, folder, drive_c, scenario)
        else:
            run_headless(config_path, folder)
        return dos_side.read_dos_run(drive_c, scenario, self.label)

    def run_steps(self, scenario, options, folder, steps):
        """A scenario's run with a steps file of its own (the benchmarks'
        timed shots); answers drive C's folder."""
        drive_c = os.path.join(folder, "c")
        dos_side.fill_drive_c(drive_c, scenario, options, steps)
        run_headless(write_config(folder, scenarios.machine_of(scenario)), folder)
        return drive_c

    def run_batch(self, files, texts, batch, options, folder, sbtype="sb16"):
        """Batch lines on a machine with the card (DOSBox's sbtype) at 220h
        and a CD-ROM drive D:, with the named files of the DOS build and the
        given text files; answers drive C's folder."""
        drive_c = os.path.join(folder, "c")
        dos_side.fill_batch_drive(drive_c, options, files, texts, batch)
        machine = scenarios.machine_of({"machine": {"cd": "D", "sbtype": sbtype}})
        run_headless(write_config(folder, machine), folder)
        return drive_c
