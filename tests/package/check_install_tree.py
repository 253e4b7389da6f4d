#!/usr/bin/env python3
"""`cmake --install` of a build tree into a fresh prefix holds exactly the
launchers, the man pages (with the build's version), the docs and the bash
completion, and the installed launchers run from there."""
import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys

from tests.package.package_layout import INSTALLED_FILES


def files_under(prefix):
    found = []
    for folder, _, names in os.walk(prefix):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), prefix))
    return sorted(found)


def configured_prefix(build):
    cache = open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8").read()
    return re.search(r"^CMAKE_INSTALL_PREFIX:PATH=(.*)$", cache, re.M).group(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    prefix = os.path.join(args.work, "prefix")
    shutil.rmtree(args.work, ignore_errors=True)
    subprocess.run(["cmake", "--install", args.build, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    failures = []
    found = files_under(prefix)
    print(f"installed {len(found)} files under {prefix}")
    if found != sorted(INSTALLED_FILES):
        failures.append(f"install tree differs: extra {sorted(set(found) - set(INSTALLED_FILES))}, "
                        f"missing {sorted(set(INSTALLED_FILES) - set(found))}")
    version = re.search(r"project\(Tavlin VERSION ([0-9.]+)",
                        open(os.path.join(os.path.dirname(__file__), "..", "..",
                                          "CMakeLists.txt")).read()).group(1)
    for page in ("tavlin.1.gz", "tavlin-demo.1.gz"):
        path = os.path.join(prefix, "share/man/man1", page)
        if os.path.exists(path):
            text = gzip.open(path, "rt", encoding="utf-8").read()
            if f'"Tavlin {version}"' not in text.split("\n")[0]:
                failures.append(f"{page} does not carry version {version} in its .TH line")
            if "MIT" not in text:
                failures.append(f"{page} does not name the MIT licence")
            # FILES names the docs where the build's prefix puts them.
            docs = configured_prefix(args.build) + "/share/doc/tavlin/"
            if page == "tavlin.1.gz" and docs not in text.split(".SH FILES", 1)[-1]:
                failures.append(f"{page}'s FILES does not name {docs}")
    for program, argument in (("tavlin", "--help"), ("tavlin-demo", "--help")):
        path = os.path.join(prefix, "bin", program)
        if not os.access(path, os.X_OK):
            failures.append(f"{path} is not executable")
            continue
        run = subprocess.run([path, argument], capture_output=True, text=True)
        if run.returncode != 0 or "--rows=N" not in run.stdout:
            failures.append(f"{path} {argument} gave {run.returncode}: {run.stdout[:80]!r}")
    run = subprocess.run([os.path.join(prefix, "bin", "tavlin"), "--state=none", "/v:7"],
                         capture_output=True, text=True)
    if "Master Volume     7   7" not in run.stdout:
        failures.append(f"installed tavlin /v:7 did not list master 7: {run.stdout[-300:]!r}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("the install tree is complete and its launchers run")


if __name__ == "__main__":
    main()
