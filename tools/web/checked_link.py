#!/usr/bin/env python3
"""Links one of the page's modules: runs the link command it is given and
fails it when the link warns that an Asyncify list names a function that
is not there (binaryen only warns: a list gone stale after a rename would
go on silently, and the module grow or break).

    tools/web/checked_link.py COMMAND...
"""
import re
import subprocess
import sys

STALE = re.compile(r"Asyncify \w+list contained a non-(?:existing function name|matching pattern): "
                   r"(.*?)(?: \(.*\))?$")


def main():
    if len(sys.argv) < 2:
        sys.exit("checked_link: no link command given")
    run = subprocess.run(sys.argv[1:], stderr=subprocess.PIPE, text=True, errors="replace")
    sys.stderr.write(run.stderr)
    if run.returncode != 0:
        sys.exit(run.returncode)
    stale = [match.group(1) for match in map(STALE.search, run.stderr.splitlines()) if match]
    if stale:
        sys.exit("checked_link: the Asyncify lists name what this module lacks: " +
                 ", ".join(stale))


if __name__ == "__main__":
    main()
