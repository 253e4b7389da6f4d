#!/usr/bin/env python3
"""The harness's own checks, on made-up runs: a run that took no shot, that
the script ended, or that shows the wrong screen must fail, and a tolerance
applies only to the shots it names."""
import contextlib
import io
import os
import subprocess
import sys
import tempfile
import unittest


from tools.e2e.harness.clock import at_referee_clock, first_tick, hundredths_of, reading  # noqa: E402
from tools.e2e.harness import dos_side  # noqa: E402
from tools.e2e.harness import machine_dosbox_x  # noqa: E402
from tools.e2e.harness import scenario as scenarios  # noqa: E402
from tools.e2e.harness.compare import compare_runs  # noqa: E402
from tools.e2e.harness.differences import load_differences  # noqa: E402
from tools.e2e.harness.disc import write_disc_image  # noqa: E402
from tools.e2e.harness.failure import Failure  # noqa: E402
from tools.e2e.harness.run import PROGRAM, SCRIPT, Run  # noqa: E402
from tools.e2e.harness.scenario import scenario_problem  # noqa: E402
from tools.e2e.harness.screen import DAC_BYTES, HEADER, MODE13_BYTES, TEXT_BUFFER, Screen  # noqa: E402


def screen(rows_text, attribute=0x07, attributes=None):
    """A 25-row text screen showing the given rows (1-based: text), each
    cell in attribute but those of attributes ({(column, row): attribute})."""
    header = bytearray(b"TVSD" + bytes([25, 0, 0, 3]) + bytes(HEADER - 8))
    cells = bytearray()
    for row in range(1, 26):
        text = rows_text.get(row, "").ljust(80)
        for column, ch in enumerate(text, 1):
            cells += bytes([ord(ch), (attributes or {}).get((column, row), attribute)])
    cells += bytes(TEXT_BUFFER - len(cells))
    return Screen(bytes(header + cells + bytes(DAC_BYTES)), "test")


class Referee:
    name = "dosbox"
    label = "DOSBox"


DIFFERENCES = {"row-one": {"referees": ["dosbox"], "cells": [{"rows": [1, 1], "columns": [1, 80]}]}}


def run(shots, ended_by=PROGRAM, exit_code=0, final=None):
    return Run(shots, final or screen({}), exit_code, ended_by, [])


class RunProofs(unittest.TestCase):
    def problems(self, scenario, host, other):
        return compare_runs(scenario, host, other, Referee(), DIFFERENCES)

    def test_runs_that_did_what_the_script_says_pass(self):
        scenario = {"name": "s", "keys": "shot Esc"}
        self.assertEqual(self.problems(scenario, run([screen({})]), run([screen({})])), [])

    def test_no_shots_on_either_side_fail(self):
        scenario = {"name": "s", "keys": "shot Esc"}
        problems = self.problems(scenario, run([]), run([]))
        self.assertEqual(len(problems), 2, problems)

    def test_a_run_the_script_ended_fails_unless_the_scenario_means_it(self):
        host, other = run([], SCRIPT, 3), run([], SCRIPT, 3)
        self.assertNotEqual(self.problems({"name": "s"}, host, other), [])
        self.assertEqual(self.problems({"name": "s", "ended_by": SCRIPT}, host, other), [])

    def test_a_missing_final_screen_fails(self):
        host = Run([], None, 0, PROGRAM, [])
        self.assertNotEqual(self.problems({"name": "s"}, host, run([])), [])

    def test_a_tolerance_applies_only_to_the_shots_it_names(self):
        scenario = {"name": "s", "keys": "shot shot Esc", "tolerate": {"row-one": [2]}}
        host = run([screen({1: "a"}), screen({1: "a"})])
        same_first = run([screen({1: "a"}), screen({1: "b"})])
        other_first = run([screen({1: "b"}), screen({1: "a"})])
        self.assertEqual(self.problems(scenario, host, same_first), [])
        self.assertNotEqual(self.problems(scenario, host, other_first), [])

    def test_expectations_hold_on_both_machines(self):
        scenario = {"name": "s", "keys": "shot Esc", "expect": {
            "1": [{"row": 2, "column": 3, "text": "Mixer", "attribute": "6B"}],
            "final": [{"line": "  Master Volume    15  15"}]}}
        good = screen({2: "  Mixer"}, 0x6B)
        final = screen({5: "  Master Volume    15  15"})
        self.assertEqual(self.problems(scenario, run([good], final=final),
                                       run([good], final=final)), [])
        wrong_colour = screen({2: "  Mixer"}, 0x6A)
        problems = self.problems(scenario, run([wrong_colour], final=final),
                                 run([wrong_colour], final=final))
        self.assertEqual(len(problems), 2, problems)  # seen on both machines
        problems = self.problems(scenario, run([good]), run([good]))
        self.assertEqual(len(problems), 2, problems)  # the final line on neither


# The bounded timing tolerances, as differences.json writes them.
BOUNDED = {
    "spinners": {"referees": ["dosbox"], "timing": True, "cells": [
        {"row_containing": "Press F1", "columns": [4, 4], "characters": "/|\\-"}]},
    "cd-time": {"referees": ["dosbox"], "timing": True, "cells": [
        {"row_containing": " Disk Time:  ", "columns": [60, 68], "time_within": 1}]},
    "track": {"referees": ["dosbox"], "timing": True, "cells": [
        {"row_containing": " Track:  ", "columns": [56, 57], "number_within": 1}]},
    "markers": {"referees": ["dosbox"], "timing": True, "cells": [
        {"pixels": [10, 10, 20, 12], "colours": [0, 15]}]},
}


def picture(pixels):
    """A mode 13h screen, black but for the given {(x, y): colour}."""
    header = bytearray(b"TVSD" + bytes([25, 0, 0, 0x13]) + bytes(HEADER - 8))
    data = bytearray(MODE13_BYTES)
    for (x, y), colour in pixels.items():
        data[320 * y + x] = colour
    return Screen(bytes(header + bytes(TEXT_BUFFER) + bytes(DAC_BYTES) + data), "test")


def info_row(time, track=" 1"):
    """Row 8 with a track number at 56-57 and row 9 with a disk time at 60-67."""
    return {8: " " * 46 + " Track:  " + track, 9: " " * 46 + " Disk Time:  " + time}


class BoundedTolerances(unittest.TestCase):
    """Each timing tolerance lets its cells differ only within its bound:
    a host made to differ by more fails."""

    def problems(self, tolerate, host_rows, other_rows, attributes=None):
        scenario = {"name": "s", "keys": "shot Esc", "tolerate": {tolerate: [1]}}
        return compare_runs(scenario, run([screen(host_rows)]),
                            run([screen(other_rows, 0x07, attributes)]), Referee(), BOUNDED)

    def test_spinners_may_stand_otherwise_but_show_spinner_characters(self):
        self.assertEqual(self.problems("spinners", {3: "   / Press F1"}, {3: "   - Press F1"}), [])
        self.assertNotEqual(self.problems("spinners", {3: "   X Press F1"},
                                          {3: "   - Press F1"}), [])
        # The spinner's colour is a device answer (register 3Dh): compared.
        self.assertNotEqual(self.problems("spinners", {3: "   / Press F1"},
                                          {3: "   / Press F1"}, {(4, 3): 0x0A}), [])

    def test_a_cd_time_may_differ_within_its_bound_not_by_a_minute(self):
        self.assertEqual(self.problems("cd-time", info_row(" 0: 2.00"), info_row(" 0: 2.75")), [])
        self.assertEqual(self.problems("cd-time", info_row(" 0:59.90"), info_row(" 1: 0.10")), [])
        self.assertNotEqual(self.problems("cd-time", info_row(" 1: 2.00"),
                                          info_row(" 0: 2.00")), [])
        self.assertNotEqual(self.problems("cd-time", info_row(" 0: 2.00"),
                                          info_row(" 0: 3.01")), [])
        self.assertNotEqual(self.problems("cd-time", info_row(" 0: 2.00"),
                                          info_row(" 0:2x.00")), [])

    def test_marker_pixels_may_differ_only_between_the_markers_colours(self):
        scenario = {"name": "s", "keys": "shot Esc", "tolerate": {"markers": [1]}}

        def problems(host, other):
            return compare_runs(scenario, run([picture(host)], final=picture({})),
                                run([picture(other)], final=picture({})), Referee(), BOUNDED)
        self.assertEqual(problems({(12, 11): 15}, {(14, 11): 15}), [])
        self.assertNotEqual(problems({(12, 11): 15}, {(12, 11): 3}), [])   # another colour
        self.assertNotEqual(problems({(12, 13): 15}, {}), [])              # outside the strip

    def test_a_track_number_may_differ_by_one_only(self):
        self.assertEqual(self.problems("track", info_row("", " 3"), info_row("", " 4")), [])
        self.assertNotEqual(self.problems("track", info_row("", " 3"), info_row("", " 5")), [])


def cd_rows(track, track_time, disk_time):
    """The CD info window's rows: track number at 56-57, its time and the
    disk time at 60-68."""
    return {8: f"{' ' * 46} Track:  {track:>2}  {track_time:>9}",
            9: f"{' ' * 46} Disk Time:  {disk_time:>9}"}


class NarrowedTolerances(unittest.TestCase):
    """The CD times are compared within 1 s everywhere, so a drive 2 s off
    fails: where the tracks differ, apart by the distance between the two
    tracks' starts; a track time below zero as the time it wraps from."""

    def problems(self, tolerate, host_rows, other_rows):
        class DosboxX:
            name = "dosbox-x"
            label = "DOSBox-X"
        # Tracks 1-4 start at 0:00, 0:30, 0:30 and a frame, 1:00 and a frame.
        scenario = {"name": "s", "keys": "shot Esc", "tolerate": {tolerate: [1]},
                    "machine": {"cd": "D", "disc": [30, {"frames": 1}, 30, 570]}}
        return compare_runs(scenario, run([screen(host_rows)]), run([screen(other_rows)]),
                            DosboxX(), load_differences())

    def test_the_one_frame_disk_time_follows_the_tracks_only_where_they_differ(self):
        cases = [  # host, referee, passes
            ((" 3", " 0: 0.00", " 0:30.01"), (" 4", " 0: 0.02", " 1: 0.03"), True),
            ((" 2", " 0: 0.00", " 0:30.00"), (" 3", " 0: 0.00", " 0:30.01"), True),
            ((" 3", " 0: 1.00", " 0:31.01"), (" 3", " 0: 1.20", " 0:31.80"), True),
            ((" 3", " 0: 1.00", " 0:31.01"), (" 3", " 0: 1.20", " 0:33.01"), False),
            ((" 2", " 0: 0.00", " 0:32.00"), (" 3", " 0: 0.00", " 0:30.01"), False),
            ((" 3", " 0: 0.00", " 0:32.01"), (" 4", " 0: 0.02", " 1: 0.03"), False),
            ((" 3", " 0: 0.00", " 1: 0.01"), (" 4", " 0: 0.02", " 1: 0.03"), False),
            ((" 3", " 0: 0.00", " 0:30.01"), (" 4", " 0: 2.00", " 1: 0.03"), False),
            ((" 1", " 0: 0.00", " 0: 0.00"), (" 3", " 0: 0.00", " 0:30.01"), False),
        ]
        for host, other, passes in cases:
            problems = self.problems("cd-one-frame-track", cd_rows(*host), cd_rows(*other))
            self.assertEqual(problems == [], passes, (host, other, problems))

    def test_a_track_time_below_zero_is_compared_as_the_time_it_wraps(self):
        cases = [  # host, referee, passes
            ("0:249.00", "0:252.43", True),    # -7.00 s and -6.99 s
            (" 0: 3.01", " 0: 0.13", True),    # -0.40 s and 0.13 s
            (" 0: 1.00", " 0: 1.90", True),
            ("0:251.00", "0:252.43", False),   # -5.00 s: the drive 2 s off
            (" 0: 0.10", " 0: 2.10", False),
            (" 0: 1.00", " 0: 4.50", False),
            ("0:249.00", "0:253.50", False),
        ]
        for host, other, passes in cases:
            problems = self.problems("cd-running-time-below-zero", cd_rows(" 2", host, " 0:32.00"),
                                     cd_rows(" 2", other, " 0:32.00"))
            self.assertEqual(problems == [], passes, (host, other, problems))


class Clocks(unittest.TestCase):
    def test_the_clock_is_the_first_tick_each_referee_can_read_at_or_after_it(self):
        for kind in ("dos", "pit"):
            for text in ("00:00:00.00", "10:00:00.00", "12:00:00.00", "21:47:13.50",
                         "23:59:59.70"):
                ticks = first_tick(text, kind)
                self.assertGreaterEqual(reading(ticks, kind), hundredths_of(text), (kind, text))
                self.assertLess(reading(ticks - 1, kind), hundredths_of(text), (kind, text))
                machine = at_referee_clock({"machine": {"clock": text}}, kind)["machine"]
                self.assertEqual(machine["clock_ticks"], ticks)
                self.assertEqual(hundredths_of(machine["clock"]), reading(ticks, kind))
        # The referee's clock is set right before the program starts.
        scenario = at_referee_clock({"name": "s", "machine": {"clock": "21:47:13.50"}}, "pit")
        lines = dos_side.batch_file(scenario, scenarios.machine_of(scenario), []).split("\r\n")
        program = next(i for i, line in enumerate(lines) if "TAVLIN.EXE" in line)
        self.assertEqual(lines[program - 1],
                         f"SETCLOCK {first_tick('21:47:13.50', 'pit')} >CLOCK.TXT")
        # The two ways part by a tick in about three hours: one count would
        # read differently on the two referees.
        self.assertNotEqual(first_tick("21:47:13.50", "dos"), first_tick("21:47:13.50", "pit"))


class ScenarioChecks(unittest.TestCase):
    def test_scenarios_that_cannot_prove_anything_are_refused(self):
        for scenario in [
            {"name": "s", "tolerate": ["row-one"]},                 # no shots named
            {"name": "s", "keys": "shot", "tolerate": {"row-one": [2]}},
            {"name": "s", "ended_by": "script", "exit": 0},
            {"name": "s", "feeder": False, "keys": "Esc"},
            {"name": "s", "params": "/v:1 " * 30},                  # too long for the feeder
            {"name": "s", "keys": "shot", "expect": {"3": []}},
            {"name": "s", "colour": 1},
            {"name": "s", "machine": {"clock": "12:00:00"}},        # hundredths missing
            {"name": "s", "machine": {"clock": "24:00:00.00"}},
        ]:
            self.assertIsNotNone(scenario_problem(scenario), scenario)


class DiscCopies(unittest.TestCase):
    """A referee's copy of a disc is as sparse as the disc: a kept run of a
    long disc costs what its files hold."""

    def test_the_copy_keeps_the_holes_and_the_bytes(self):
        import tempfile
        with tempfile.TemporaryDirectory() as work:
            sheet = write_disc_image([45, 4000], os.path.join(work, "disc"))
            image = os.path.join(work, "disc", "DISC.BIN")
            # Written parts among the holes, the last one at the very end.
            size = os.path.getsize(image)
            with open(image, "r+b") as f:
                for at, data in ((0, b"start"), (size // 2, b"middle" * 1000),
                                 (size - 3, b"end")):
                    f.seek(at)
                    f.write(data)
            drive = machine_dosbox_x.prepare(os.path.join(work, "run"), {"image": sheet})
            copy = os.path.join(drive, machine_dosbox_x.DISC_FOLDER, "DISC.BIN")
            self.assertEqual(os.path.getsize(copy), size)
            self.assertLess(os.stat(copy).st_blocks * 512, 1 << 20)
            with open(image, "rb") as a, open(copy, "rb") as b:
                for at in (0, size // 2 - 4096, size // 2 + 5990, size - 4096):
                    a.seek(at)
                    b.seek(at)
                    self.assertEqual(a.read(8192), b.read(8192), at)
            with open(os.path.join(drive, machine_dosbox_x.DISC_FOLDER, "DISC.CUE"), "rb") as f:
                self.assertEqual(f.read(), open(sheet, "rb").read())


class EmulatorTraps(unittest.TestCase):
    """A trap inside DOSBox-X's WebAssembly starts the run once more; a second
    trap, or any other failure, fails the run."""

    def drive(self, answers):
        calls = []

        def start(job, folder, path):
            calls.append(path)
            code, err = answers[len(calls) - 1]
            return subprocess.CompletedProcess([], code, "", err)

        kept = machine_dosbox_x.start_driver
        machine_dosbox_x.start_driver = start
        try:
            with tempfile.TemporaryDirectory() as folder, contextlib.redirect_stderr(io.StringIO()):
                machine_dosbox_x.run_driver({"seconds": 1}, folder)
        finally:
            machine_dosbox_x.start_driver = kept
        return len(calls)

    def test_a_trap_then_a_run(self):
        trap = (2, "DOSBox-X stopped: RuntimeError: null function or function signature mismatch\n")
        self.assertEqual(self.drive([trap, (0, "")]), 2)

    def test_failures_that_stand(self):
        trap = (2, "DOSBox-X stopped: RuntimeError: unreachable\n")
        late = (1, "DOSBox-X did not finish within 1 s\n")
        for answers in ([trap, trap], [late, (0, "")]):
            with self.assertRaises(Failure):
                self.drive(answers)


if __name__ == "__main__":
    unittest.main()
