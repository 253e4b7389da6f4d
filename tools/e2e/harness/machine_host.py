"""The host's simulated PC: the `tavlin` or `demo` launcher with the
scenario's machine, its key script, and screen dumps of every shot."""
import os
import subprocess

from tools.e2e.harness import scenario as scenarios
from tools.e2e.harness.clock import DEFAULT as DEFAULT_CLOCK
from tools.e2e.harness.failure import Failure
from tools.e2e.harness.run import PROGRAM, SCRIPT, Run
from tools.e2e.harness.screen import read_final, read_shots

SECONDS = 60
# What the launcher says on stderr when its key script ran out while the
# program waited for a key.
SCRIPT_RAN_OUT = "the key script ended while the program waits for a key"


def host_arguments(machine, profile=None):
    # Silence at the inputs: the level columns and meters stand at rest. A
    # referee's profile gives its own ADC's answer instead.
    args = ["--state=none", f"--input={machine.get('input', 'silence')}",
            f"--rows={machine['rows']}", f"--clock={machine.get('clock', DEFAULT_CLOCK)}"]
    if profile:
        args.append(f"--device-profile={profile}")
    args.append("--no-card" if machine["card"] == "none" else f"--card-port={machine['card']}")
    args.append(f"--cd-drives={machine['cd']}" if machine["cd"] else "--no-cd")
    if machine["cd"]:
        args.append("--mscdex-version=2.23")  # what DOSBox's MSCDEX reports
    if machine.get("image"):
        args.append(f"--cd-image={machine['image']}")
    return args


class Host:
    name = "host"

    def missing(self, options):
        for program in ("tavlin", "demo"):
            path = getattr(options, program, None)
            if path and not os.access(path, os.X_OK):
                return f"the host launcher {path} is not there"
        return None if options.tavlin else "the host launcher tavlin is needed (--tavlin)"

    def run(self, scenario, options, folder, profile=None):
        """A run as the scenario is, or with a referee's device profile."""
        os.makedirs(folder)
        program = scenarios.program_of(scenario)
        launcher = getattr(options, program)
        if not launcher:
            raise Failure(f"the host launcher {program} is needed (--{program})")
        command = [launcher] + host_arguments(scenarios.machine_of(scenario), profile)
        script = " ".join(filter(None, [scenario.get("keys", ""), scenario.get("held_keys", "")]))
        if script:
            command += [f"--keys={script}"]
        # Shots come as SHOTn.SCR next to the end-of-run FINAL.SCR (and, in a
        # graphic mode, as shot-NNN.png beside them).
        command += [f"--dump-cells={os.path.join(folder, 'FINAL.SCR')}", f"--shot-dir={folder}"]
        command += scenario.get("params", "").split()
        try:
            result = subprocess.run(command, capture_output=True, timeout=SECONDS)
        except subprocess.TimeoutExpired:
            raise Failure(f"the host run did not finish within {SECONDS} s")
        errors = result.stderr.decode(errors="replace").splitlines()
        with open(os.path.join(folder, "stderr.txt"), "w") as f:
            f.write("\n".join(errors))
        ended_by = SCRIPT if any(SCRIPT_RAN_OUT in line for line in errors) else PROGRAM
        problems = [line for line in errors if "key script" in line and SCRIPT_RAN_OUT not in line]
        final = read_final(folder, "host", problems)
        return Run(read_shots(folder, "host"), final, result.returncode, ended_by, problems)
