"""The comparison of two runs of a scenario: the host's simulated PC and a
referee. Each run must prove it happened (its shots, its end, its exit
code), then each shot and the final screen are compared."""
from tools.e2e.harness import scenario as scenarios
from tools.e2e.harness.differences import in_live_area, tolerated_cells_by_difference, with_live_areas
from tools.e2e.harness.disc import track_starts
from tools.e2e.harness.display import display_problems
from tools.e2e.harness.screen import COLUMNS, MODE13_BYTES, PICTURE_BYTES


def check_run(run, scenario, who):
    """What a run must show whatever the other machine did."""
    return proof_problems(run, scenario, who) + check_expectations(run, scenario, who)


def proof_problems(run, scenario, who):
    """That the run happened: its shots, its end, its exit code, a final screen."""
    problems = [f"{who}: {p}" for p in run.problems]
    wanted = scenarios.shot_count(scenario)
    if len(run.shots) != wanted:
        problems.append(f"{who}: {len(run.shots)} shots taken, the script has {wanted}")
    ended_by, exit_code = scenarios.expected_end(scenario)
    if run.ended_by != ended_by:
        problems.append(f"{who}: ended by the {run.ended_by}, the scenario means the {ended_by}")
    if run.exit_code != exit_code:
        problems.append(f"{who}: exit code {run.exit_code}, the scenario expects {exit_code}")
    if run.final is None:
        problems.append(f"{who}: no final screen")
    return problems


def check_expectations(run, scenario, who):
    """The scenario's own expectations of its screens ("expect": shot
    number or "final" -> items), which hold on every machine: a comparison
    of two machines cannot see a fault of the program they share. An item
    is {"row", "column", "text"[, "attribute"]}: the text at that place, in
    that attribute (hex) where given; or {"line": text}: a whole row of the
    screen, blanks at its end aside; or {"pixel": [x, y], "colour": C} in
    mode 13h."""
    problems = []
    for label, items in scenario.get("expect", {}).items():
        final = label == scenarios.FINAL
        number = None if final else int(label)
        screen = run.final if final else (run.shots[number - 1]
                                          if number <= len(run.shots) else None)
        if screen is None:
            continue  # the missing screen is reported already
        what = "final screen" if final else f"shot {number}"
        for item in items:
            problem = expectation_problem(screen, item)
            if problem:
                problems.append(f"{who}: {what}: {problem}")
    return problems


def expectation_problem(screen, item):
    if "pixel" in item:  # mode 13h: the colour index at (x, y)
        x, y = item["pixel"]
        if screen.mode != 0x13 or len(screen.picture) != MODE13_BYTES:
            return f"not in mode 13h (mode {screen.mode:02X}h)"
        got = screen.picture[320 * y + x]
        return None if got == item["colour"] else \
            f"pixel ({x},{y}) colour {got}, expected {item['colour']}"
    if "line" in item:
        rows = [screen.text(r).rstrip() for r in range(1, screen.rows + 1)]
        return None if item["line"] in rows else f"no row reads {item['line']!r}"
    row, column, text = item["row"], item["column"], item["text"]
    shown = screen.text(row)[column - 1:column - 1 + len(text)]
    if shown != text:
        return f"row {row} column {column}: {shown!r}, expected {text!r}"
    if "attribute" in item:
        wanted = int(item["attribute"], 16)
        wrong = [column + i for i in range(len(text))
                 if screen.cell(column + i, row)[1] != wanted]
        if wrong:
            got = screen.cell(wrong[0], row)[1]
            return (f"row {row} column {wrong[0]}: attribute {got:02X}h, "
                    f"expected {wanted:02X}h")
    return None


def compare_runs(scenario, host, other, referee, differences, used=None,
                 host_label="host"):
    """Every problem with the two runs (other is the referee's, host the
    simulated PC's with that referee's device profile); none means the
    scenario passed. used, a list, gets (difference, shot) for each
    tolerance that let cells differ."""
    label = referee.label
    problems = check_run(host, scenario, host_label) + check_run(other, scenario, label)
    screens = [(str(n), h, o) for n, (h, o) in enumerate(zip(host.shots, other.shots), 1)]
    starts = track_starts(scenarios.machine_of(scenario).get("disc", []))
    if host.final is not None and other.final is not None:
        screens.append((scenarios.FINAL, host.final, other.final))
    for screen_label, h, o in screens:
        final = screen_label == scenarios.FINAL
        what = "final screen" if final else f"shot {screen_label}"
        key = screen_label if final else int(screen_label)
        tolerate = scenarios.tolerated(scenario, key)
        per_difference = tolerated_cells_by_difference(h, tolerate, differences, referee.name, o,
                                                       starts)
        skip = set().union(*per_difference.values())
        seen = with_live_areas(scenario, skip)
        problems += compare(h, o, what, label, skip, seen)
        # A referee that captured its display (QEMU) shows the host's screen.
        if getattr(o, "displayed", None) is not None and (h.rows, h.mode) == (o.rows, o.mode):
            problems += display_problems(h, o.displayed, what, seen, skip)
        if used is not None and h.mode != 0x13 and h.vesa is None:
            used += [(name, key) for name, cells in per_difference.items()
                     if any(h.cell(c, r) != o.cell(c, r) for c, r in cells
                            if isinstance(c, int) and r <= h.rows)]
    for name, rows in scenario.get("host_text", {}).items():
        shot = int(name[4:-4]) if name.startswith("SHOT") else None
        screen = host.final if shot is None else (host.shots[shot - 1]
                                                  if shot <= len(host.shots) else None)
        if screen is None:
            continue  # reported above
        for row, text in rows.items():
            if screen.text(int(row)).rstrip() != text:
                problems.append(f"{name} row {row} on the host: "
                                f"{screen.text(int(row)).rstrip()!r}, expected {text!r}")
    return problems


def compare(host, other, what, referee, skip, scenario):
    """One screen of each machine: rows, mode, cursor, the text cells not
    in skip, the DAC; in mode 13h the picture; a VESA shot's picture."""
    if host.vesa is not None or other.vesa is not None:
        return compare_vesa(host, other, what, referee)
    if (host.rows, host.mode) != (other.rows, other.mode):
        return [f"{what}: rows/mode host {host.rows}/{host.mode:02X}h, "
                f"{referee} {other.rows}/{other.mode:02X}h"]
    if host.mode == 0x13:
        # The text buffer is not shown (nor mapped in DOSBox) in mode 13h.
        return compare_picture(host, other, what, referee, scenario)
    problems = []
    if (host.column, host.row) != (other.column, other.row):
        problems.append(f"{what}: cursor host ({host.column},{host.row}), "
                        f"{referee} ({other.column},{other.row}) (0-based)")
    dac = [i for i in range(256)
           if ("dac", i) not in skip and host.dac_entry(i) != other.dac_entry(i)]
    if dac:
        lines = [f"{what}: {len(dac)} DAC entries differ"]
        lines += [f"  DAC {i:02X}h host {host.dac_entry(i)} {referee} {other.dac_entry(i)}"
                  for i in dac[:8]]
        problems.append("\n".join(lines))
    differing = [(c, r) for r in range(1, host.rows + 1) for c in range(1, COLUMNS + 1)
                 if (c, r) not in skip and host.cell(c, r) != other.cell(c, r)]
    if differing:
        lines = [f"{what}: {len(differing)} cells differ"]
        for column, row in differing[:12]:
            (hc, ha), (oc, oa) = host.cell(column, row), other.cell(column, row)
            lines.append(f"  ({column},{row}) host {hc:02X}/{ha:02X} {referee} {oc:02X}/{oa:02X}")
        for row in sorted({r for _, r in differing})[:6]:
            lines.append(f"  host {row:2}|{host.text(row).rstrip()}")
            lines.append(f"  {referee} {row:2}|{other.text(row).rstrip()}")
        problems.append("\n".join(lines))
    return problems


def compare_picture(host, other, what, referee, scenario):
    """Mode 13h: every pixel outside the scenario's live areas ("live":
    [x1, y1, x2, y2] inclusive) and every DAC entry outside its "flowing"
    ranges ([first, last])."""
    if len(host.picture) != MODE13_BYTES or len(other.picture) != MODE13_BYTES:
        return [f"{what}: mode 13h without its picture in a dump"]
    live = scenario.get("live", [])
    def colours_allow(at):
        return lambda colours: host.picture[at] in colours and other.picture[at] in colours

    differing = [(x, y) for y in range(200) for x in range(320)
                 if host.picture[320 * y + x] != other.picture[320 * y + x]
                 and not in_live_area(live, x, y, colours_allow(320 * y + x))]
    problems = []
    if differing:
        lines = [f"{what}: {len(differing)} pixels differ"]
        for x, y in differing[:12]:
            lines.append(f"  ({x},{y}) host {host.picture[320 * y + x]} "
                         f"{referee} {other.picture[320 * y + x]}")
        problems.append("\n".join(lines))
    flowing = scenario.get("flowing", [])
    entries = [i for i in range(256) if host.dac_entry(i) != other.dac_entry(i)
               and not any(a <= i <= b for a, b in flowing)]
    if entries:
        problems.append(f"{what}: DAC entries differ: {entries[:16]}")
    return problems


def compare_vesa(host, other, what, referee):
    """A shot in VESA mode 101h: its 640 x 480 picture, pixel by pixel (the
    text buffer is not on screen then)."""
    if host.vesa is None or other.vesa is None:
        return [f"{what}: a VESA picture on the host {host.vesa is not None}, "
                f"on {referee} {other.vesa is not None}"]
    differing = [i for i in range(PICTURE_BYTES) if host.vesa[i] != other.vesa[i]]
    if not differing:
        return []
    lines = [f"{what}: {len(differing)} pixels differ"]
    for i in differing[:12]:
        lines.append(f"  ({i % 640},{i // 640}) host {host.vesa[i]} {referee} {other.vesa[i]}")
    return ["\n".join(lines)]
