#!/usr/bin/env python3
"""Checks that the folders stack: every #include "..." of a source under
console/, palette/, mixer/, demo/ (the program code) or host/ (the simulated
PC and its front ends) names a header of its own folder or of a folder below
it, and no two folders include each other.

    tools/layers/check-includes [ROOT]      the tree (default: this checkout)
    tools/layers/check-includes --self-test  the check against small trees and
                                             a copy of this checkout with a
                                             planted upward include

Exit code 0 when the layers hold, 1 with one line per fault when not.
"""
import os
import re
import shutil
import sys
import tempfile

from tools.lib.tool_cli import Usage, quoted, run  # noqa: E402

# Each folder with the folders it may include; a folder always includes
# itself. Lower layers come first.
LAYERS = {
    "console": [],
    "palette": ["console"],
    "mixer/textwin": ["console"],
    "mixer/sound": ["console"],
    "mixer/cd": ["console", "mixer/textwin"],
    "mixer/graphics": ["console", "palette", "mixer/sound"],
    "mixer/ui": ["console", "palette", "mixer/textwin", "mixer/sound", "mixer/cd",
                 "mixer/graphics"],
    "mixer/app": ["console", "palette", "mixer/textwin", "mixer/sound", "mixer/cd",
                  "mixer/graphics", "mixer/ui"],
    "demo": ["console", "palette"],
    # The host: the simulated PC on the file helpers, the outputs and the
    # terminal front end on it (side by side), the launcher on everything;
    # the page is the browser's launcher: it sits on top beside it, and
    # borrows the launcher's option and state code.
    "host/files": [],
    "host/messages": [],
    "host/sim": ["console", "host/files", "host/messages"],
    "host/audio": ["host/files", "host/messages", "host/sim"],
    "host/front_end": ["console", "host/files", "host/messages", "host/sim"],
    "host/terminal": ["console", "host/files", "host/messages", "host/sim", "host/front_end"],
    "host/launcher": ["console", "demo", "mixer/app", "host/files", "host/messages", "host/sim",
                      "host/audio", "host/front_end", "host/terminal"],
    "host/web": ["console", "demo", "mixer/app", "host/files", "host/messages", "host/sim",
                 "host/audio", "host/front_end", "host/terminal", "host/launcher"],
}
PROGRAM = {"console", "palette", "mixer/textwin", "mixer/sound", "mixer/cd", "mixer/graphics",
           "mixer/ui", "mixer/app", "demo"}
# Headers outside the layered folders that a folder may include.
OUTSIDE = {
    "host/launcher": {"dos/tools/screen_dump_format.h"},  # the dump the DOS tools write too
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE = re.compile(r"\.(cpp|h)$")


def folder_of(path):
    """The layer a repository path belongs to, or None."""
    parts = path.split("/")
    for depth in (2, 1):
        name = "/".join(parts[:depth])
        if len(parts) > depth and name in LAYERS:
            return name
    return None


def includes(root):
    """(file, line number, including folder, included path) for every local
    include of the layered folders."""
    for layer in LAYERS:
        base = os.path.join(root, layer)
        for top, dirs, files in os.walk(base):
            rel_top = os.path.relpath(top, root).replace(os.sep, "/")
            # A deeper folder that is a layer of its own is walked on its own.
            dirs[:] = [d for d in dirs if f"{rel_top}/{d}" not in LAYERS]
            for name in sorted(files):
                if not SOURCE.search(name):
                    continue
                path = f"{rel_top}/{name}"
                with open(os.path.join(top, name), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m:
                            yield path, number, layer, m.group(1)


def cycles(edges):
    """Every folder cycle in the include graph, each once."""
    found = []
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for target in sorted(edges.get(node, ())):
            if state.get(target) == "open":
                cycle = trail[trail.index(target):] + [target]
                found.append(" -> ".join(cycle))
            elif target not in state:
                visit(target, trail + [target])
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node, [node])
    return found


def faults(root):
    problems = []
    edges = {}
    for path, number, layer, target in includes(root):
        into = folder_of(target)
        if into is None:
            if target in OUTSIDE.get(layer, ()) or "/" not in target:
                continue
            # Program code reaches the machine only through console/platform.h.
            where = "the program code" if layer in PROGRAM else "the layered folders"
            problems.append(f"{path}:{number}: includes {target}, outside {where}")
            continue
        if into == layer:
            continue
        edges.setdefault(layer, set()).add(into)
        if into not in LAYERS[layer]:
            problems.append(f"{path}:{number}: {layer} may not include {target} ({into})")
    for cycle in cycles(edges):
        problems.append(f"include cycle between folders: {cycle}")
    return problems


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def self_test(checkout):
    """A clean tree passes; each kind of fault is found, in small trees and in
    a copy of this checkout."""
    cases = {
        "clean": ({"mixer/ui/a.cpp": '#include "mixer/sound/b.h"\n#include <stdint.h>\n',
                   "mixer/sound/b.h": '#include "console/platform.h"\n'}, 0),
        "upward": ({"mixer/ui/a.cpp": '#include "mixer/app/tavlin.h"\n'}, 1),
        "sideways cycle": ({"mixer/graphics/a.cpp": '#include "mixer/cd/b.h"\n',
                            "mixer/cd/b.cpp": '#include "mixer/graphics/a.h"\n'}, 3),
        "demo into mixer": ({"demo/a.cpp": '#include "mixer/sound/dsp.h"\n'}, 1),
        "program into host": ({"console/a.cpp": '#include "host/sim/sim.h"\n'}, 1),
        "host clean": ({"host/launcher/a.cpp": '#include "host/terminal/b.h"\n'
                                               '#include "dos/tools/screen_dump_format.h"\n',
                        "host/terminal/b.h": '#include "host/sim/sim.h"\n',
                        "host/sim/sim.h": '#include "host/files/file_reading.h"\n'}, 0),
        "sim up into audio": ({"host/sim/a.cpp": '#include "host/audio/b.h"\n'}, 1),
        "files up into sim": ({"host/files/a.cpp": '#include "host/sim/sim.h"\n'}, 1),
        "audio beside terminal": ({"host/audio/a.cpp": '#include "host/terminal/b.h"\n'}, 1),
        "host into the DOS tree": ({"host/sim/a.cpp": '#include "dos/tools/screen_dump_format.h"\n'}, 1),
        "terminal into the launcher": ({"host/terminal/a.cpp": '#include "host/launcher/b.h"\n',
                                        "host/launcher/b.cpp": '#include "host/terminal/a.h"\n'}, 2),
    }
    failed = 0
    for name, (files, expected) in cases.items():
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                write(root, path, text)
            got = faults(root)
        if len(got) != expected:
            failed += 1
            print(f"self-test {name}: {len(got)} faults, {expected} expected: {got}")
    failed += planted(checkout)
    print(f"self-test: {len(cases) + 1 - failed} of {len(cases) + 1} cases as expected")
    return 1 if failed else 0


def planted(checkout):
    """This checkout's own sources with one upward include planted in the
    simulated PC: the copy fails on that line. Answers 1 when it does not."""
    line = '#include "host/audio/audio_output.h"\n'
    with tempfile.TemporaryDirectory() as root:
        for top in sorted({layer.split("/")[0] for layer in LAYERS}):
            if os.path.isdir(os.path.join(checkout, top)):
                shutil.copytree(os.path.join(checkout, top), os.path.join(root, top),
                                ignore=lambda _, names: [n for n in names if n.startswith(".")])
        bus = os.path.join(root, "host", "sim", "bus.cpp")
        with open(bus, encoding="utf-8") as f:
            text = f.read()
        if not text.startswith("//"):
            print("self-test planted: host/sim/bus.cpp does not open with a comment")
            return 1
        number = text.count("\n", 0, text.index("\n#include")) + 2
        write(root, "host/sim/bus.cpp", text.replace("\n#include", "\n" + line.rstrip("\n") + "\n#include", 1))
        before, after = faults(checkout), faults(root)
    expected = f"host/sim/bus.cpp:{number}: host/sim may not include {line[10:-2]} (host/audio)"
    if expected not in after or len(after) <= len(before):
        print(f"self-test planted: {expected!r} not found: {after}")
        return 1
    return 0


def main():
    checkout = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    if sys.argv[1:] == ["--self-test"]:
        return self_test(checkout)
    root = sys.argv[1] if len(sys.argv) > 1 else checkout
    if not os.path.isdir(os.path.join(root, "console")):
        raise Usage(f"{quoted(root)} is not a checkout of this tree (no console/ in it)")
    problems = faults(root)
    for problem in problems:
        print(problem)
    count = sum(1 for _ in includes(root))
    print(f"{count} includes read, {len(problems)} faults")
    return 1 if problems else 0


if __name__ == "__main__":
    run("check-includes", main)
