#!/usr/bin/env python3
"""The mutation check, run on demand (not in CI): for each fault of
mutants.json (a small patch: a text that must occur exactly once in its
file, and what replaces it), it applies the fault to a scratch copy of the
tree, builds, runs the test command's labels and prints the tests that
caught it. A run without faults comes first and must pass. A fault that no
longer applies, does not build, or is caught by no test fails the check.

    tools/e2e/mutants [--scratch DIR] [--labels unit,e2e,e2e-x] [FAULT-NUMBER ...]

The scratch copy (default build/mutants) keeps its build between runs, so
a second run only rebuilds what the faults touch."""
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
from tools.lib.tool_cli import Parser, run  # noqa: E402

LABELS = "unit,e2e,e2e-x"
SHOWN = 4  # catching tests named per label; the rest are counted


def copy_tree(source):
    """The tree's files as git sees them (tracked and new, not ignored)."""
    names = subprocess.run(["git", "-C", ROOT, "ls-files", "-co", "--exclude-standard", "-z"],
                           capture_output=True, check=True).stdout.decode().split("\0")
    for name in filter(None, names):
        target = os.path.join(source, name)
        if os.path.isfile(os.path.join(ROOT, name)):
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if not os.path.exists(target) or \
                    open(target, "rb").read() != open(os.path.join(ROOT, name), "rb").read():
                shutil.copy2(os.path.join(ROOT, name), target)
    # Files the tree no longer has (moved or removed since the last copy) go.
    kept = {os.path.normpath(os.path.join(source, n)) for n in names if n}
    for folder, _, files in os.walk(source):
        if os.path.islink(folder) or "node_modules" in folder.split(os.sep):
            continue
        for file in files:
            path = os.path.normpath(os.path.join(folder, file))
            if path not in kept:
                os.remove(path)
    modules = os.path.join(source, "node_modules")
    if not os.path.exists(modules):
        os.symlink(os.path.join(ROOT, "node_modules"), modules)


def apply(fault, source, originals):
    """Answers why the fault does not apply, or None."""
    path = os.path.join(source, fault["file"])
    text = originals[fault["file"]]
    count = text.count(fault["find"])
    if count != 1:
        return f"the patch no longer applies ({count} places match in {fault['file']})"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(fault["find"], fault["replace"]))
    return None


def restore(fault, source, originals):
    # Written anew, so the build sees the file change back.
    with open(os.path.join(source, fault["file"]), "w", encoding="utf-8") as f:
        f.write(originals[fault["file"]])


def build(source, build_dir):
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        subprocess.run(["cmake", "-S", source, "-B", build_dir, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Debug", "-DTAVLIN_SANITIZE=ON"],
                       check=True, stdout=subprocess.DEVNULL)
    result = subprocess.run(["nice", "cmake", "--build", build_dir, "-j", str(os.cpu_count())],
                            capture_output=True, text=True)
    return result.returncode == 0, result.stdout[-2000:]


def failing_tests(build_dir, labels):
    """The tests of each label that fail, as {label: [names]}; None when a
    label holds no test."""
    failed = {}
    for label in labels:
        result = subprocess.run(["ctest", "--test-dir", build_dir, "-j", str(os.cpu_count()),
                                 "--timeout", "300", "--no-tests=error", "-L", f"^{label}$"],
                                capture_output=True, text=True)
        log = os.path.join(build_dir, "Testing", "Temporary", "LastTestsFailed.log")
        if "No tests were found" in result.stdout + result.stderr:
            return None
        failed[label] = []
        if result.returncode != 0 and os.path.exists(log):
            with open(log) as f:
                failed[label] = [line.split(":", 1)[1].strip() for line in f if ":" in line]
    return failed


def caught_by(failed):
    """'unit 12 (A, B, ...), e2e 3 (...)': each label's catching tests."""
    parts = []
    for label, names in failed.items():
        if names:
            more = f", {len(names) - SHOWN} more" if len(names) > SHOWN else ""
            parts.append(f"{label} {len(names)} ({', '.join(names[:SHOWN])}{more})")
    return "; ".join(parts)


def main():
    parser = Parser(description=__doc__)
    parser.add_argument("--scratch", default=os.path.join(ROOT, "build", "mutants"))
    parser.add_argument("--labels", default=LABELS)
    parser.add_argument("numbers", nargs="*", type=int, help="faults to try (1-based)")
    options = parser.parse_args()
    with open(os.path.join(HERE, "mutants.json"), encoding="utf-8") as f:
        faults = json.load(f)
    chosen = [faults[n - 1] for n in options.numbers] if options.numbers else faults
    labels = options.labels.split(",")
    source = os.path.join(options.scratch, "src")
    build_dir = os.path.join(options.scratch, "build")
    copy_tree(source)
    # The tree as copied: the faults apply to it, whatever changes meanwhile.
    originals = {}
    for fault in faults:
        path = os.path.join(source, fault["file"])
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                originals[fault["file"]] = f.read()
            restore(fault, source, originals)  # undoes a fault of a run that was stopped
        else:
            originals[fault["file"]] = ""
    built, log = build(source, build_dir)
    baseline = failing_tests(build_dir, labels) if built else None
    if not built or baseline is None or any(baseline.values()):
        what = "does not build" if not built else caught_by(baseline or {}) or "a label is empty"
        print(f"FAIL the tree without faults: {what}")
        print(log if not built else "")
        return 1
    print(f"ok   the tree without faults passes {', '.join(labels)}")
    failures = 0
    for fault in chosen:
        problem = apply(fault, source, originals)
        caught = None
        if problem is None:
            built, log = build(source, build_dir)
            if not built:
                problem = "the faulty tree does not build"
            else:
                caught = failing_tests(build_dir, labels)
                if caught is None:
                    problem = "a label holds no test"
                elif not any(caught.values()):
                    problem = "no test caught it"
        restore(fault, source, originals)
        if problem:
            failures += 1
            print(f"FAIL {fault['fault']}: {problem}")
            continue
        print(f"ok   {fault['fault']}: caught by {caught_by(caught)}")
        sys.stdout.flush()
    build(source, build_dir)  # leave the scratch build without faults
    return 1 if failures else 0


if __name__ == "__main__":
    run("mutants", main)
