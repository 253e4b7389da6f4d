#!/usr/bin/env python3
"""The tools in tools/ as an input surface: a table of bad command lines,
each of which must be refused before the tool does any work, in one line
on standard error with exit code 2, never a traceback; and --help into a
pipe whose reader has gone, or with standard output closed, which must end
without a traceback."""
import os
import signal
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(ROOT, "tools")
SECONDS = 20
PYTHON_TOOLS = ["run-dosbox", "package-dos", "build-web", "bench/command-line-start",
                "bench/sound-cpu", "bench/sound-latency", "bench/dos-sizes",
                "bench/demo-dosbox", "bench/dos-idle-passes", "bench/dos-graphic-frames",
                "e2e/tighten-tolerances", "e2e/e2e.py", "e2e/mutants", "e2e/probes.py",
                "make-pictures", "fontgen/fontgen.py", "web/checked_link.py"]
SHELL_TOOLS = ["package-deb", "bench/idle-terminal", "bench/terminal-db-meter",
               "bench/terminal-oscilloscope", "bench/terminal-spiral",
               "bench/terminal-text-meters", "bench/terminal-goals", "bench/demo-speed",
               "bench/graphics-screens", "fuzz/run-all"]


def command(tool):
    path = os.path.join(TOOLS, tool)
    return ["sh", path] if open(path).readline().startswith("#!/bin/sh") else \
        [sys.executable, path]


def bad_lines(folder):
    a_file = os.path.join(folder, "a file")
    open(a_file, "w").close()
    nowhere = os.path.join(folder, "nowhere")
    return [
        ("run-dosbox", ["--frobnicate"], "unknown option"),
        ("run-dosbox", ["--dos-dir"], "needs a value"),
        ("run-dosbox", ["--demo=yes"], "takes no value"),
        ("run-dosbox", ["--cd-image=album é.cue"], "CUE sheet"),
        ("run-dosbox", ["/v:3", ">TAVLIN.EXE"], "redirect"),
        ("run-dosbox", ["%PATH%"], "expands"),
        ("run-dosbox", ["/v:7\x1b]0;title\x07"], "control character"),
        ("package-dos", ["--out", a_file], "is not a folder"),
        ("package-dos", [f"--out={a_file}"], "is not a folder"),
        ("package-dos", ["--dos-dir", nowhere, "--out", folder], "no TAVLIN.EXE"),
        ("package-dos", ["stray"], "unexpected argument"),
        ("web/checked_link.py", [], "no link command"),
        ("web/checked_link.py", [nowhere], "nowhere"),
        ("build-web", ["--out", a_file], "is not a folder"),
        ("build-web", ["--out", ROOT], "no page of ours"),
        ("package-deb", ["--out=" + a_file], "is not a folder"),
        ("package-deb", ["--build", a_file], "is not a folder"),
        ("package-deb", ["--out"], "needs a value"),
        ("package-deb", ["--frobnicate\x1b[2J"], "unknown argument"),
        ("bench/command-line-start", ["many"], "whole number"),
        ("bench/sound-cpu", ["--underruns=ten"], "whole number"),
        ("bench/sound-latency", ["--tavlin"], "needs a value"),
        ("bench/dos-sizes", [nowhere], "no TAVLIN.EXE"),
        ("bench/demo-dosbox", ["--dos-dir", nowhere], "No such file"),
        ("bench/dos-idle-passes", [nowhere], "No such file"),
        ("bench/demo-dosbox", ["--frobnicate"], "unknown option"),
        ("bench/dos-idle-passes", ["--cycles=many", nowhere], "invalid int value"),
        ("bench/dos-idle-passes", ["--seconds", "0", nowhere], "--seconds in"),
        ("bench/dos-graphic-frames", ["--cycles", "0", nowhere], "must be positive"),
        ("e2e/e2e.py", ["--frobnicate"], "unknown option"),
        ("e2e/e2e.py", ["--referee=nowhere"], "invalid choice"),
        ("e2e/e2e.py", ["--keep"], "needs a value"),
        ("e2e/e2e.py", ["--tavlin", nowhere], "--dos-dir are needed"),
        ("e2e/mutants", ["many"], "invalid int value"),
        ("e2e/mutants", ["--labels"], "needs a value"),
        ("e2e/probes.py", [], "required: --dos-dir"),
        ("e2e/probes.py", ["--dos-dir", nowhere, "--referee=x\x1b[2J"], "invalid choice"),
        ("make-pictures", ["--out"], "needs a value"),
        ("make-pictures", ["--frobnicate\x1b]0;title\x07"], "unknown option"),
        ("e2e/tighten-tolerances", [nowhere], "No such file"),
        ("fontgen/fontgen.py", [nowhere], "No such file"),
        ("layers/check-includes", [nowhere], "not a checkout"),
        ("bench/idle-terminal", ["ten"], "whole number"),
        ("bench/terminal-db-meter", ["10s"], "whole number"),
        ("bench/terminal-db-meter", ["10", "20"], "unexpected argument"),
        ("bench/terminal-oscilloscope", ["80x"], "COLUMNSxLINES"),
        ("bench/terminal-oscilloscope", ["80"], "COLUMNSxLINES"),
        ("bench/terminal-oscilloscope", ["80x50x3"], "COLUMNSxLINES"),
        ("bench/terminal-oscilloscope", ["80x50\x1b[2J"], "COLUMNSxLINES"),
        ("bench/terminal-oscilloscope", ["80x50", "0"], "whole number"),
        ("bench/terminal-spiral", ["1e9"], "whole number"),
        ("bench/terminal-text-meters", ["99999999999999999999"], "whole number"),
        ("bench/terminal-goals", ["-5"], "whole number"),
        ("bench/demo-speed", ["stray"], "unexpected argument"),
        ("bench/graphics-screens", ["abc"], "whole number"),
        ("fuzz/run-all", [nowhere], "is not a folder"),
        ("fuzz/run-all", [folder, "forever"], "whole number"),
        ("fuzz/run-all", [folder, "10", a_file], "is not a folder"),
    ]


def ended(arguments, **streams):
    """Runs a tool in a session of its own, so one that goes on to build or
    to start DOSBox is ended with all it started."""
    process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True, errors="replace", start_new_session=True, **streams)
    try:
        _, stderr = process.communicate(timeout=SECONDS)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        return None, f"still running after {SECONDS} s"
    return process.returncode, stderr


def refused(tool, arguments, wanted):
    code, stderr = ended(command(tool) + arguments, stdout=subprocess.DEVNULL)
    lines = stderr.splitlines()
    name = os.path.basename(tool).removesuffix(".py")
    if code == 2 and len(lines) == 1 and lines[0].startswith(f"{name}: ") and \
            wanted in lines[0] and "\x1b" not in stderr:
        return None
    return f"{tool} {arguments!r}: exit code {code}, {stderr[-300:]!r}"


def help_into_closed_pipe(tool):
    reader, writer = os.pipe()
    os.close(reader)
    code, stderr = ended(command(tool) + ["--help"], stdout=writer)
    os.close(writer)
    if stderr or code not in (0, 141):
        return f"{tool} --help into a closed pipe: exit code {code}, {stderr!r}"
    # Standard output not open at all.
    code, stderr = ended(["sh", "-c", 'exec "$@" >&-', "sh"] + command(tool) + ["--help"])
    if "Traceback" in stderr or len(stderr.splitlines()) > 1 or code is None or code < 0:
        return f"{tool} --help with standard output closed: exit code {code}, {stderr!r}"
    return None


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        lines = bad_lines(folder)
        for tool, arguments, wanted in lines:
            failures.append(refused(tool, arguments, wanted))
        leftovers = [name for name in os.listdir(folder) if name != "a file"]
        if leftovers:
            failures.append(f"a refused run left {leftovers}")
    for tool in PYTHON_TOOLS + SHELL_TOOLS:
        failures.append(help_into_closed_pipe(tool))
    failures = [failure for failure in failures if failure]
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print(f"{len(lines)} bad command lines refused in one line; "
          f"--help of {len(PYTHON_TOOLS) + len(SHELL_TOOLS)} tools ends quietly into a closed pipe")


if __name__ == "__main__":
    main()
