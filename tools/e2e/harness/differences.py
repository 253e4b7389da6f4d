"""The listed device differences (differences.json; their reasons are in
docs/device-differences.md): for each, the referees that show it and the
cells a screen may differ in because of it. A cell rule names its rows by
`row_starting` or `row_containing` a text, or `rows` [first, last], and
its `columns` [first, last], all 1-based and inclusive; a rule `dac`
[first, last] lets those DAC entries differ on a text screen (entries a
text mode never shows), a rule `pixels` [x1, y1, x2, y2] those pixels of
a mode 13h picture."""
import json
import os

from harness.failure import Failure

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DIFFERENCES = os.path.join(HERE, "differences.json")


def load_differences():
    with open(DIFFERENCES, encoding="utf-8") as f:
        return json.load(f)


def rule_rows(screen, rule):
    if "rows" in rule:
        first, last = rule["rows"]
        return range(first, last + 1)
    if "row_starting" in rule:
        return [r for r in range(1, screen.rows + 1)
                if screen.text(r).startswith(rule["row_starting"])]
    return [r for r in range(1, screen.rows + 1) if rule["row_containing"] in screen.text(r)]


def tolerated_cells(screen, names, differences, referee):
    """The (column, row) cells the named differences let differ on this
    referee's screen; a difference the referee does not show lets none."""
    cells = set()
    for name in names:
        if name not in differences:
            raise Failure(f"unknown device difference {name} (see tools/e2e/differences.json)")
        if referee not in differences[name]["referees"]:
            continue
        for rule in differences[name].get("cells", []):
            if "dac" in rule:
                first, last = rule["dac"]
                cells.update(("dac", i) for i in range(first, last + 1))
                continue
            if "pixels" in rule:
                cells.add(("pixels", tuple(rule["pixels"])))
                continue
            first, last = rule["columns"]
            for row in rule_rows(screen, rule):
                cells.update((c, row) for c in range(first, last + 1))
    return cells


def with_live_areas(scenario, skip):
    """The scenario with the pixel rules of skip added to its live areas."""
    areas = [list(area) for kind, area in skip if kind == "pixels"]
    return dict(scenario, live=scenario.get("live", []) + areas) if areas else scenario
