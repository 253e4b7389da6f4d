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
or `number_within` (a number on both, at most that far apart). Two
causes change what a time rule compares, only where they show:
`wrapped_below_zero` reads a time as the time below zero it may be, with
its minutes, seconds and frames each cut to a byte (255:255.40 and the
like), as well as it reads, so one frame of spread stays one frame; and
`other_track` (cells holding the track number, named as a rule names them):
where the two screens show different tracks, the times may be apart by the
distance between those tracks' starts on the scenario's disc. Either way
the rule's bound holds. Outside those bounds the cells are compared as any
other."""
import re
import json
import os

from tools.e2e.harness.failure import Failure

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


def number_value(text):
    match = NUMBER.match(text)
    return int(match.group(1)) if match else None


def numbers_in(rule, screen):
    """The numbers the cells of a rule show, row by row."""
    first, last = rule["columns"]
    return [number_value(screen.text(row)[first - 1:last]) for row in rule_rows(screen, rule)]


def frames_shown(frames):
    """The hundredths the program shows for a frame byte (frames * 4 / 3,
    rounded)."""
    return (frames * 8 + 3) // 6


def readings(text, wrapped_below_zero):
    """The times, in seconds, a time on the screen may stand for: as it
    reads and, where asked, each time below zero that wraps to it."""
    match = TIME.match(text)
    if not match:
        return []
    minutes, seconds, hundredths = (int(g) for g in match.groups())
    if not wrapped_below_zero:
        return [minutes * 60 + seconds + hundredths / 100]
    # A time past 59 seconds is one below zero, wrapped.
    times = [minutes * 60 + seconds + hundredths / 100] if seconds < 60 else []
    if minutes > 255:
        return times
    shown = seconds * 100 + hundredths  # the seconds byte's and the frame byte's hundredths
    for frame_byte in range(256):
        seconds_byte, rest = divmod(shown - frames_shown(frame_byte), 100)
        if rest or not 0 <= seconds_byte <= 255:
            continue
        below = [(256 - byte) % 256 for byte in (minutes, seconds_byte, frame_byte)]
        if below[1] < 60 and below[2] < 75:
            times.append(-(below[0] * 60 + below[1] + below[2] / 75))
    return times


def track_shift(rule, host, other, starts):
    """How far apart the other screen's track starts from the host's (0 on
    the same track); None where that cannot be told."""
    if "other_track" not in rule:
        return 0
    ours, theirs = numbers_in(rule["other_track"], host), numbers_in(rule["other_track"], other)
    if ours == theirs:
        return 0
    if len(ours) != 1 or len(theirs) != 1 or not starts or not {ours[0], theirs[0]} <= set(starts):
        return None
    return starts[theirs[0]] - starts[ours[0]]


def time_within(rule, host, other, row, starts):
    """Whether a time rule's cells on one row read as times no further apart
    than it allows."""
    first, last = rule["columns"]
    wrapped = rule.get("wrapped_below_zero", False)
    ours = readings(host.text(row)[first - 1:last], wrapped)
    theirs = readings(other.text(row)[first - 1:last], wrapped)
    shift = track_shift(rule, host, other, starts)
    if shift is None:
        return False
    return any(abs(b - a - shift) <= rule["time_within"] + 1e-9 for a in ours for b in theirs)


def within_bounds(rule, host, other, row, starts=None):
    """Whether the cells of one rule on one row differ no more than it allows."""
    first, last = rule["columns"]
    columns = range(first, last + 1)
    if "characters" in rule:
        return all(host.cell(c, row)[1] == other.cell(c, row)[1]
                   and chr(host.cell(c, row)[0]) in rule["characters"]
                   and chr(other.cell(c, row)[0]) in rule["characters"] for c in columns)
    if row > other.rows:
        return False
    if "time_within" in rule:
        return time_within(rule, host, other, row, starts)
    if "number_within" not in rule:
        return True  # a pixel or DAC rule, or one without a bound
    a = number_value(host.text(row)[first - 1:last])
    b = number_value(other.text(row)[first - 1:last])
    return a is not None and b is not None and abs(a - b) <= rule["number_within"]


def tolerated_cells(screen, names, differences, referee, other=None):
    """The (column, row) cells the named differences let differ on this
    referee's screen."""
    return set().union(*tolerated_cells_by_difference(screen, names, differences,
                                                      referee, other).values())


def tolerated_cells_by_difference(screen, names, differences, referee, other=None, starts=None):
    """For each named difference, the (column, row) cells it lets differ
    between the host's screen and the referee's (other; without it, the
    cells its rules name); a difference the referee does not show lets
    none. starts: where each track of the scenario's disc starts, in
    seconds (harness/disc.py), for the rules that follow the tracks."""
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
                if other is None or within_bounds(rule, screen, other, row, starts):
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
