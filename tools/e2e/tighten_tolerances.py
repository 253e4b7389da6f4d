#!/usr/bin/env python3
"""Rewrites the scenarios' tolerances to the shots that need them, from the
records of e2e.py --record-tolerances runs (one per referee):

    e2e.py ... --referee dosbox --record-tolerances T.txt
    e2e.py ... --referee dosbox-x --record-tolerances T.txt
    tighten-tolerances T.txt

A device difference keeps the shots where it let cells differ on some
referee; one that let none differ is dropped. Differences marked "timing"
in differences.json (where the cells differ only with when the steps land)
are left as they are."""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

from tools.e2e.harness.differences import load_differences  # noqa: E402
from tools.e2e.harness.json_form import dumps  # noqa: E402
from tools.e2e.harness.scenario import FINAL, SCENARIOS  # noqa: E402

from tools.lib.tool_cli import Usage, parse, run  # noqa: E402


def main():
    _, records = parse(sys.argv[1:], {}, __doc__, keep_others=True)
    if len(records) != 1:
        raise Usage("give one file of records (see --help)")
    needed = {}
    with open(records[0]) as f:
        for line in f:
            name, _, difference, shot = json.loads(line)
            needed.setdefault((name, difference), set()).add(shot)
    timing = {k for k, v in load_differences().items() if v.get("timing")}
    for file in sorted(os.listdir(SCENARIOS)):
        path = os.path.join(SCENARIOS, file)
        with open(path, encoding="utf-8") as f:
            scenarios = json.load(f)
        for scenario in scenarios:
            tolerate = {}
            for difference, shots in scenario.get("tolerate", {}).items():
                kept = shots if difference in timing else \
                    [s for s in shots if s in needed.get((scenario["name"], difference), ())]
                if kept:
                    tolerate[difference] = kept
                if kept != shots:
                    print(f"{scenario['name']}: {difference} {shots} -> {kept or 'dropped'}")
            if tolerate:
                scenario["tolerate"] = tolerate
            else:
                scenario.pop("tolerate", None)
        with open(path, "w", encoding="utf-8") as f:
            f.write(dumps(scenarios) + "\n")
    return 0


if __name__ == "__main__":
    run("tighten-tolerances", main)
