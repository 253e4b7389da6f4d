#!/usr/bin/env python3
"""A build of the programs alone needs no GoogleTest: a tree configured
where CMake finds none builds the programs and no test; one that asks for
the tests with -DBUILD_TESTING=ON stops with GoogleTest's name."""
import argparse
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# CMake's own switch that makes a find_package() find nothing.
NO_GTEST = "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"


def configure(tree, *options):
    shutil.rmtree(tree, ignore_errors=True)
    return subprocess.run(["cmake", "-S", ROOT, "-B", tree, "-G", "Ninja", "-DTAVLIN_DOS=OFF",
                           NO_GTEST, *options], capture_output=True, text=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    failures = []
    plain = os.path.join(args.work, "plain")
    run = configure(plain)
    if run.returncode != 0:
        failures.append(f"configuring without GoogleTest failed: {run.stderr.strip()[-400:]}")
    else:
        targets = subprocess.run(["ninja", "-C", plain, "-t", "targets", "all"],
                                 capture_output=True, text=True, check=True).stdout
        names = {line.split(":")[0] for line in targets.splitlines()}
        print(f"without GoogleTest: {len(names)} ninja targets")
        for wanted in ("tavlin", "demo", "tavlin-terminal.so"):
            if wanted not in names:
                failures.append(f"the plain build lacks {wanted}")
        for unwanted in ("unit_tests", "demo_tests"):
            if unwanted in names:
                failures.append(f"the plain build has the test program {unwanted}")
        if os.path.exists(os.path.join(plain, "CTestTestfile.cmake")):
            failures.append("the plain build registers tests")
    asked = configure(os.path.join(args.work, "asked"), "-DBUILD_TESTING=ON")
    if asked.returncode == 0 or "GTest" not in asked.stderr:
        failures.append("-DBUILD_TESTING=ON without GoogleTest did not stop on it")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("the programs build without GoogleTest; asking for the tests needs it")


if __name__ == "__main__":
    main()
