#!/usr/bin/env python3
"""End-to-end scenarios: each runs on the host's simulated PC and on a
referee (DOSBox 0.74 by default, or DOSBox-X), and the runs are compared:
shots and exit on both, then every screen cell by cell.

    e2e.py --tavlin HOST_TAVLIN [--demo HOST_DEMO] --dos-dir DOS_BUILD
           [--referee NAME] [--key-steps TOOL] [--keep DIR] [--list] [NAME ...]

With no NAME every scenario of scenarios/*.json runs. See README.md.
"""
import json
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

if __name__ == "__main__" and not __package__:  # run by its path: as the module instead
    helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib", "python-module")
    os.execv("/bin/sh", ["sh", helper, "tools.e2e.e2e", *sys.argv[1:]])
from tools.e2e.harness import dos_checks  # noqa: E402
from tools.e2e.harness.clock import at_referee_clock  # noqa: E402
from tools.e2e.harness.compare import check_run, compare_runs, proof_problems  # noqa: E402
from tools.e2e.harness.differences import load_differences  # noqa: E402
from tools.e2e.harness.disc import with_disc_image  # noqa: E402
from tools.e2e.harness.failure import Failure  # noqa: E402
from tools.e2e.harness.machine_host import Host  # noqa: E402
from tools.e2e.harness.profiles import profile_of  # noqa: E402
from tools.e2e.harness.referees import DEFAULT, REFEREES  # noqa: E402
from tools.e2e.harness.scenario import load_scenarios  # noqa: E402
from tools.lib.tool_cli import Parser, run  # noqa: E402


def run_scenario(scenario, referee, options, differences, work, used):
    """The scenario on the host as it is (its own expectations), then with
    the referee's device profile, compared with the referee's run."""
    folder = os.path.join(work, scenario["name"])
    scenario = with_disc_image(scenario, os.path.join(folder, "disc"))
    scenario = at_referee_clock(scenario, referee.clock_reading)
    if hasattr(referee, "prepare"):
        scenario = referee.prepare(scenario, os.path.join(folder, "prepared"))
    problems = []
    if not options.host_fault:
        host = Host().run(scenario, options, os.path.join(folder, "host"))
        problems += check_run(host, scenario, "host")
    profile = profile_of(referee.name, scenario, options.host_fault)
    profiled = Host().run(scenario, options, os.path.join(folder, "host-" + referee.name), profile)
    other = referee.run(scenario, options, os.path.join(folder, referee.name))
    who = f"host ({profile})"
    if options.host_fault:
        return fault_problems(scenario, profiled, other, referee, differences, who,
                              options.host_fault)
    return problems + compare_runs(scenario, profiled, other, referee, differences, used, who)


def fault_problems(scenario, profiled, other, referee, differences, who, fault):
    """A host made to differ on purpose (--host-fault) must be caught: both
    runs prove they happened, and the comparison finds the screens differ."""
    problems = proof_problems(profiled, scenario, who) + check_run(other, scenario, referee.label)
    if problems:
        return problems
    if not compare_runs(scenario, profiled, other, referee, differences, host_label=who):
        return [f"the host with the fault {fault} passed the comparison"]
    return []


def report(name, problems):
    print(f"{'FAIL' if problems else 'ok  '} {name}")
    for p in problems:
        print("     " + p.replace("\n", "\n     "))


def record(path, name, referee, used):
    with open(path, "a") as f:
        for difference, shot in used:
            f.write(json.dumps([name, referee, difference, shot]) + "\n")


def parse_options():
    parser = Parser(description=__doc__)
    parser.add_argument("--tavlin", help="the host launcher tavlin")
    parser.add_argument("--demo", help="the host launcher demo (for scenarios of the demo)")
    parser.add_argument("--dos-dir", help="the DOS build tree (TAVLIN.EXE and the tools)")
    parser.add_argument("--referee", default=DEFAULT, choices=sorted(REFEREES),
                        help=f"the machine the host is compared with (default {DEFAULT})")
    parser.add_argument("--key-steps", help="host tool turning a key script into steps")
    parser.add_argument("--keep", help="keep the runs' files in this folder")
    parser.add_argument("--list", action="store_true", help="list the scenarios")
    parser.add_argument("--platform-checks", action="store_true",
                        help="run PLATEST.EXE (the DOS platform layer's checks) instead")
    parser.add_argument("--feeder-checks", action="store_true",
                        help="check KEYFEED with the stand-in program KEYECHO instead")
    parser.add_argument("--coprocessor-checks", action="store_true",
                        help="(QEMU) check that an x87 instruction traps on its PC without a "
                             "coprocessor")
    parser.add_argument("--record-tolerances", metavar="FILE",
                        help="add a line to FILE for each tolerance that let cells differ "
                             "(for tighten-tolerances)")
    parser.add_argument("--host-fault", metavar="SETTING", default="",
                        help="run the host with its referee's profile and this fault "
                             "(e.g. track-time=4500): the scenario passes only if the "
                             "comparison catches it")
    parser.add_argument("names", nargs="*")
    return parser, parser.parse_args()


def work_folder(options):
    if not options.keep:
        return tempfile.mkdtemp(prefix="tavlin-e2e-")
    os.makedirs(options.keep, exist_ok=True)
    return options.keep


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    return folder


def main():
    parser, options = parse_options()
    try:
        scenarios = load_scenarios()
    except Failure as error:
        print(f"FAIL {error}")
        return 1
    referee = REFEREES[options.referee]()
    if options.list:
        # The scenarios the referee runs (QEMU leaves some to the others).
        for s in scenarios:
            if not (hasattr(referee, "declines") and referee.declines(s)):
                print(s["name"])
        return 0
    checks = [name for name in dos_checks.CHECKS
              if getattr(options, name.replace("-", "_"))]
    if not checks:
        if not options.tavlin or not options.dos_dir:
            parser.error("--tavlin and --dos-dir are needed")
        unknown = set(options.names) - {s["name"] for s in scenarios}
        if unknown:
            parser.error(f"no such scenario: {', '.join(sorted(unknown))}")
    # A referee or a host that cannot run fails every test asked of it.
    missing = referee.missing(options) or (None if checks else Host().missing(options))
    chosen = [s for s in scenarios if not options.names or s["name"] in options.names]
    if not options.names and hasattr(referee, "declines"):
        # Scenarios a referee cannot run by a listed difference (QEMU and
        # the CD) are left out of a whole run; named, they fail.
        for s in [s for s in chosen if referee.declines(s)]:
            print(f"--   {s['name']}: {referee.declines(s)}")
        chosen = [s for s in chosen if not referee.declines(s)]
    names = checks or [s["name"] for s in chosen]
    if missing:
        for name in names:
            report(name, [f"{referee.label}: {missing}"])
        return 1
    work = work_folder(options)
    failed = 0
    if checks:
        for name in checks:
            problems = dos_checks.run_check(name, referee, options,
                                            fresh(os.path.join(work, name, referee.name)))
            report(name, problems)
            failed += bool(problems)
    else:
        try:
            differences = load_differences()
        except Failure as error:
            for name in names:
                report(name, [str(error)])
            return 1
        for scenario in chosen:
            fresh(os.path.join(work, scenario["name"]))
            used = []
            try:
                problems = run_scenario(scenario, referee, options, differences, work, used)
            except Failure as error:
                problems = [str(error)]
            except Exception as error:  # a harness fault fails this scenario, not the rest
                problems = [f"harness error: {type(error).__name__}: {error}"]
            report(scenario["name"], problems)
            failed += bool(problems)
            if options.record_tolerances:
                record(options.record_tolerances, scenario["name"], referee.name, used)
    if not options.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    run("e2e", main)
