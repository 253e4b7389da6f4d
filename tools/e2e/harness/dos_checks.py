"""Checks of the DOS side itself, run on a referee: the platform layer's
own checks (PLATEST.EXE), the key feeder against a stand-in program, and
(QEMU) the PC without a coprocessor."""
import os

from tools.e2e.harness.differences import load_differences
from tools.e2e.harness.dos_side import read_report, read_text
from tools.e2e.harness.failure import Failure
from tools.e2e.harness.scenario import SCRIPT_ENDED
from tools.e2e.harness.screen import read_screen


def expect(problems, what, got, wanted):
    if got != wanted:
        problems.append(f"{what}: {got!r}, expected {wanted!r}")


def platform_checks(referee, options, folder):
    """PLATEST.EXE: the platform layer's own checks."""
    drive_c = referee.run_batch(["PLATEST.EXE"], {}, ["PLATEST alpha /B:7"], options, folder)
    report = read_text(os.path.join(drive_c, "PLATEST.TXT"), referee.label)
    print(report.replace("\r", ""), end="")
    lines = report.splitlines()
    # A check that fails on this referee by a listed device difference
    # (differences.json) must fail exactly as listed.
    listed = getattr(referee, "listed_checks", {})
    differences = load_differences()
    for line, name in listed.items():
        if referee.name not in differences.get(name, {}).get("referees", []):
            raise Failure(f"{line!r} is listed under {name}, not a difference of {referee.label}")
    failed = [line for line in lines if not line.startswith("ok ") and line not in listed]
    if failed or len(lines) < 30:
        return [f"{len(failed)} of {len(lines)} platform checks failed"]
    return []


def feeder_checks(referee, options, folder):
    """KEYFEED with the stand-in program KEYECHO (dos/tools/keyecho.cpp):
    keys in order, a shot at its mark, the exit code passed on, and a
    script that runs out while the program waits."""
    texts = {"STEPS.TXT": "K 1E61\nW 300\nK 3B00\nS\nK 011B\n", "SHORT.TXT": "K 1E61\n"}
    drive_c = referee.run_batch(
        ["KEYFEED.COM", "KEYECHO.COM", "ROWS.COM", "SCRDUMP.COM"], texts,
        ["ROWS 25", "KEYFEED STEPS.TXT KEYECHO.COM", "SCRDUMP FINAL.SCR", "copy RUN.TXT FULL.TXT",
         "ROWS 25", "KEYFEED SHORT.TXT KEYECHO.COM", "SCRDUMP ENDED.SCR"], options, folder)
    problems = []
    who = referee.label
    full = read_report(os.path.join(drive_c, "FULL.TXT"), who)
    expect(problems, "exit code after three keys", full.get("exit"), "3")
    expect(problems, "way out", full.get("end"), "exit")
    expect(problems, "shots", full.get("shots"), "1")
    final = read_screen(os.path.join(drive_c, "FINAL.SCR"), who)
    expect(problems, "keys echoed", final.text(1).rstrip(), "1E61 3B00 011B")
    shot = read_screen(os.path.join(drive_c, "SHOT1.SCR"), who)
    expect(problems, "keys at the shot", shot.text(1).rstrip(), "1E61 3B00")
    ended = read_report(os.path.join(drive_c, "RUN.TXT"), who)
    expect(problems, "exit code when the script runs out", ended.get("exit"), str(SCRIPT_ENDED))
    expect(problems, "way out when the script runs out", ended.get("end"), "script")
    screen = read_screen(os.path.join(drive_c, "ENDED.SCR"), who)
    expect(problems, "keys before the script ran out", screen.text(1).rstrip(), "1E61")
    return problems


def coprocessor_checks(referee, options, folder):
    """QEMU's PC has no coprocessor (NOFPU): FPUTEST's x87 instruction must
    trap, be reported and end it with exit code 7, and TAVLIN /v:7 must
    then run as before."""
    if referee.name != "qemu":
        raise Failure(f"{referee.label} always has a coprocessor: this check is QEMU's")
    drive_c = referee.run_batch(
        ["FPUTEST.COM", "TAVLIN.EXE"], {},
        ["FPUTEST > FPU.TXT", "if errorlevel 7 echo 7> LEVEL.TXT", "TAVLIN /v:7 > TAVLIN.TXT"],
        options, folder, trap_expected=True)
    problems = []
    report = read_text(os.path.join(drive_c, "FPU.TXT"), referee.label)
    if not report.startswith("NOFPU: coprocessor instruction at ") or "FPUTEST" in report:
        problems.append(f"FPUTEST's report: {report.strip()!r}")
    expect(problems, "FPUTEST's exit code", read_text(os.path.join(drive_c, "LEVEL.TXT"),
                                                      referee.label).strip(), "7")
    tavlin = read_text(os.path.join(drive_c, "TAVLIN.TXT"), referee.label)
    if "NOFPU" in tavlin:
        problems.append(f"TAVLIN /v:7 trapped: {tavlin.strip()!r}")
    return problems


CHECKS = {"platform-checks": platform_checks, "feeder-checks": feeder_checks,
          "coprocessor-checks": coprocessor_checks}


def run_check(name, referee, options, folder):
    try:
        return CHECKS[name](referee, options, folder)
    except Failure as error:
        return [str(error)]
