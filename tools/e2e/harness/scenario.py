"""Scenarios: loading them, the machine each describes, the shots and the
end its script means, and which tolerances apply to which screen."""
import json
import os

from tools.e2e.harness import clock
from tools.e2e.harness.failure import Failure
from tools.e2e.harness.run import PROGRAM, SCRIPT

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENARIOS = os.path.join(HERE, "scenarios")
SCRIPT_ENDED = 3  # the exit code of a run whose key script ran out
FINAL = "final"   # the screen the program leaves, in a tolerance's shot list
# The programs a scenario can run: host launcher option and DOS image.
PROGRAMS = {"tavlin": "TAVLIN.EXE", "demo": "DEMO.EXE"}
MACHINE = {"card": "220", "cd": "", "rows": 25, "sbtype": "sb16", "cycles": 20000}
# Under the key feeder the program's tail is what is left of the feeder's
# own 126 characters after " STEPS.TXT TAVLIN.EXE" (21).
FEEDER_TAIL = 126 - 21
FIELDS = {"name", "params", "machine", "keys", "exit", "ended_by", "tolerate", "program",
          "held_keys", "host_text", "live", "flowing", "expect", "feeder"}


def load_scenarios():
    """Every scenario of the scenario files (one file per area), in file
    order, each checked for what the harness relies on."""
    scenarios = []
    for name in sorted(os.listdir(SCENARIOS)):
        if name.endswith(".json"):
            with open(os.path.join(SCENARIOS, name), encoding="utf-8") as f:
                scenarios.extend(json.load(f))
    for scenario in scenarios:
        problem = scenario_problem(scenario)
        if problem:
            raise Failure(f"scenario {scenario.get('name')}: {problem}")
    return scenarios


def scenario_problem(scenario):
    unknown = set(scenario) - FIELDS
    if unknown:
        return f"unknown fields {sorted(unknown)}"
    if not scenario.get("feeder", True) and (scenario.get("keys") or scenario.get("held_keys")):
        return "a run without the key feeder has no keys"
    if scenario.get("feeder", True) and len(" " + scenario.get("params", "")) > FEEDER_TAIL:
        return f"a tail of more than {FEEDER_TAIL} characters needs \"feeder\": false"
    if scenario.get("ended_by", PROGRAM) not in (PROGRAM, SCRIPT):
        return f"ended_by is {PROGRAM!r} or {SCRIPT!r}"
    if scenario.get("ended_by") == SCRIPT and scenario.get("exit", SCRIPT_ENDED) != SCRIPT_ENDED:
        return f"a run that the script ends exits with {SCRIPT_ENDED}"
    try:
        clock.check(machine_of(scenario))
    except Failure as error:
        return str(error)
    tolerate = scenario.get("tolerate", {})
    if not isinstance(tolerate, dict):
        return "tolerate maps each difference to the shots it applies to"
    labels = set(range(1, shot_count(scenario) + 1)) | {FINAL}
    for label in scenario.get("expect", {}):
        if (label if label == FINAL else int(label)) not in labels:
            return f"expect names screen {label}; there are {sorted(labels, key=str)}"
    for name, shots in tolerate.items():
        if not shots or not set(shots) <= labels:
            return f"tolerance {name} names shots {shots}; there are {sorted(labels, key=str)}"
    return None


def machine_of(scenario):
    machine = dict(MACHINE)
    machine.update(scenario.get("machine", {}))
    return machine


def program_of(scenario):
    return scenario.get("program", "tavlin")


def shot_count(scenario):
    """The shots both machines must take: the script's `shot` tokens."""
    return scenario.get("keys", "").split().count("shot")


def expected_end(scenario):
    """How the run must end (PROGRAM unless the scenario says SCRIPT) and
    with which exit code."""
    ended_by = scenario.get("ended_by", PROGRAM)
    return ended_by, scenario.get("exit", SCRIPT_ENDED if ended_by == SCRIPT else 0)


def tolerated(scenario, label):
    """The differences tolerated on one screen: a shot's number, or FINAL."""
    return [name for name, shots in scenario.get("tolerate", {}).items() if label in shots]
