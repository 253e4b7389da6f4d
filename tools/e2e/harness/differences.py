"""The listed device differences (differences.json; their reasons are in
docs/device-differences.md): for each, the referees that show it and the
cells a screen may differ in because of it. A cell rule names its rows by
`row_starting` or `row_containing` a text, or `rows` [first, last], and
its `columns` [first, last], all 1-based and inclusive; a rule `dac`
[first, last] lets those DAC entries differ on a text screen (entries a
text mode never shows), a rule `pixels` [x1, y1, x2, y2] those pixels of
a mode 13h picture (with `colours`, only where both machines show one of
those colour indexes).

Every difference left is one of timing, and a cell rule says how far its
cells may differ: `characters` (each cell shows one of these on both
screens, the attribute the same: a spinner's turn), `time_within` seconds
(the cells read as a time M:SS.hh on both screens, at most that far apart)
or `number_within` (a number on both, at most that far apart). A rule's
`wider` bound ({"time_within": N, ...}) holds only where its cause shows:
`where_differ` (cells, named as a rule names them, that differ between the
two screens: the track numbers) or `wrapped` (a time read past 59 seconds
on either screen, as a time below zero wrapped byte by byte reads); the
rule's own bound holds everywhere else. Outside those bounds the cells are
compared as any other."""
import re
import json
import os

from harness.failure import Failure

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DIFFERENCES = os.path.join(HERE, "differences.json")
TABLE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "docs", "device-differences.md")


def load_differences():
    """The differences, each of which must have its row (its name in
    backticks) in the table of docs/device-differences.md."""
    with open(DIFFERENCES, encoding="utf-8") as f:
        differences = json.load(f)
    with open(TABLE, encoding="utf-8") as f:
        table = f.read()
    unlisted = [name for name in differences if f"| `{name}`" not in table]
    if unlisted:
        raise Failure(f"differences without a row in docs/device-differences.md: {unlisted}")
    return differences


def rule_rows(screen, rule):
    if "rows" in rule:
        first, last = rule["rows"]
        return range(first, last + 1)
    if "row_starting" in rule:
        return [r for r in range(1, screen.rows + 1)
                if screen.text(r).startswith(rule["row_starting"])]
    return [r for r in range(1, screen.rows + 1) if rule["row_containing"] in screen.text(r)]


TIME = re.compile(r"^\s*(\d+):\s*(\d+)\.(\d\d)\s*$")
NUMBER = re.compile(r"^\s*(\d+)\s*$")


def time_value(text):
    match = TIME.match(text)
    if not match:
        return None
    minutes, seconds, hundredths = (int(g) for g in match.groups())
    return minutes * 60 + seconds + hundredths / 100


def number_value(text):
    match = NUMBER.match(text)
    return int(match.group(1)) if match else None


def cells_differ(rule, host, other):
    """Whether any cell a rule names differs between the two screens."""
    first, last = rule["columns"]
    return any(row > other.rows or host.text(row)[first - 1:last] != other.text(row)[first - 1:last]
               for row in rule_rows(host, rule))


def wrapped(text):
    match = TIME.match(text)
    return match is not None and int(match.group(2)) > 59


def bound_of(rule, host, other, h, o):
    """The rule's bound for these readings: its wider one where that one's
    cause shows."""
    wider = rule.get("wider")
    if wider and (("where_differ" in wider and cells_differ(wider["where_differ"], host, other))
                  or (wider.get("wrapped") and (wrapped(h) or wrapped(o)))):
        rule = wider
    return rule.get("time_within", rule.get("number_within"))


def within_bounds(rule, host, other, row):
    """Whether the cells of one rule on one row differ no more than it allows."""
    first, last = rule["columns"]
    columns = range(first, last + 1)
    if "characters" in rule:
        return all(host.cell(c, row)[1] == other.cell(c, row)[1]
                   and chr(host.cell(c, row)[0]) in rule["characters"]
                   and chr(other.cell(c, row)[0]) in rule["characters"] for c in columns)
    if row > other.rows:
        return False
    h, o = host.text(row)[first - 1:last], other.text(row)[first - 1:last]
    value = time_value if "time_within" in rule else number_value
    bound = bound_of(rule, host, other, h, o)
    if bound is None:
        return True  # a pixel or DAC rule, or one without a bound
    a, b = value(h), value(o)
    return a is not None and b is not None and abs(a - b) <= bound + 1e-9


def tolerated_cells(screen, names, differences, referee, other=None):
    """The (column, row) cells the named differences let differ on this
    referee's screen."""
    return set().union(*tolerated_cells_by_difference(screen, names, differences,
                                                      referee, other).values())


def tolerated_cells_by_difference(screen, names, differences, referee, other=None):
    """For each named difference, the (column, row) cells it lets differ
    between the host's screen and the referee's (other; without it, the
    cells its rules name); a difference the referee does not show lets
    none."""
    cells = {}
    for name in names:
        if name not in differences:
            raise Failure(f"unknown device difference {name} (see tools/e2e/differences.json)")
        cells[name] = set()
        if referee not in differences[name]["referees"]:
            continue
        for rule in differences[name].get("cells", []):
            if "dac" in rule:
                first, last = rule["dac"]
                cells[name].update(("dac", i) for i in range(first, last + 1))
                continue
            if "pixels" in rule:
                area = tuple(rule["pixels"])
                if "colours" in rule:
                    area += (tuple(rule["colours"]),)
                cells[name].add(("pixels", area))
                continue
            first, last = rule["columns"]
            for row in rule_rows(screen, rule):
                if other is None or within_bounds(rule, screen, other, row):
                    cells[name].update((c, row) for c in range(first, last + 1))
    return cells


def in_live_area(live, x, y, colours_allow):
    """Whether a pixel that differs lies in a live area. An area of a
    bounded tolerance ([x1, y1, x2, y2, colours]) lets it differ only where
    colours_allow(colours) says both machines show one of those colours."""
    for area in live:
        a, b, c, d = area[:4]
        if a <= x <= c and b <= y <= d and (len(area) == 4 or colours_allow(area[4])):
            return True
    return False


def with_live_areas(scenario, skip):
    """The scenario with the pixel rules of skip added to its live areas."""
    areas = [list(area) for kind, area in skip if kind == "pixels"]
    return dict(scenario, live=scenario.get("live", []) + areas) if areas else scenario
