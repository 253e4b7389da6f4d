#!/usr/bin/env python3
"""Links one of the page's modules: runs the link command it is given and
fails it when the link warns that an Asyncify list names a function that
is not there (binaryen only warns: a list gone stale after a rename would
go on silently, and the module grow or break). The page's CMake tree
(host/web/CMakeLists.txt) links through it.

    tools/web/checked_link.py COMMAND...
"""
import os
import re
import subprocess
import sys

if __name__ == "__main__" and not __package__:  # run by its path: as the module instead
    helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib", "python-module")
    os.execv("/bin/sh", ["sh", helper, "tools.web.checked_link", *sys.argv[1:]])
from tools.lib.tool_cli import Usage, run  # noqa: E402

STALE = re.compile(r"Asyncify \w+list contained a non-(?:existing function name|matching pattern): "
                   r"(.*?)(?: \(.*\))?$")


def main():
    arguments = sys.argv[1:]
    if arguments in (["--help"], ["-h"]):
        print(__doc__.strip())
        return 0
    if not arguments:
        raise Usage("no link command given")
    link = subprocess.run(arguments, stderr=subprocess.PIPE, text=True, errors="replace")
    sys.stderr.write(link.stderr)
    if link.returncode != 0:
        return link.returncode
    stale = [match.group(1) for match in map(STALE.search, link.stderr.splitlines()) if match]
    if stale:
        sys.stderr.write("checked_link: the Asyncify lists name what this module lacks: " +
                         ", ".join(stale) + "\n")
        return 1
    return 0


if __name__ == "__main__":
    run("checked_link", main)
