#!/usr/bin/env python3
"""The tools in tools/ as an input surface: a table of bad command lines,
each of which must be refused before the tool does any work, in one line
on standard error with exit code 2, never a traceback; --help into a
pipe whose reader has gone, or with standard output closed, which must end
without a traceback; and a table of tools stopped by a signal mid-work,
which must end with the signal's exit code, no traceback, nothing left
running, no temporary folder and no half-written output."""
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(ROOT, "tools")
SECONDS = 20
PYTHON_TOOLS = ["run-dosbox", "package-dos", "build-web", "bench/command-line-start",
                "bench/sound-cpu", "bench/sound-latency", "bench/sound-goals", "bench/dos-sizes",
                "bench/demo-dosbox", "bench/dos-idle-passes", "bench/dos-graphic-frames",
                "bench/dos-graphic-costs", "bench/page-sound-start", "bench/web-profile",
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
    # A folder of the user's that holds one of the page's names.
    page = os.path.join(folder, "page")
    os.mkdir(page)
    for name, text in (("thesis.txt", "mine"), ("dos-page.js", "")):
        with open(os.path.join(page, name), "w") as file:
            file.write(text)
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
        ("build-web", ["--out", ROOT], "which this tool did not write"),
        ("build-web", ["--out", page, "--no-dos-page"], "which this tool did not write"),
        ("package-deb", ["--out=" + a_file], "is not a folder"),
        ("package-deb", ["--build", a_file], "is not a folder"),
        ("package-deb", ["--out"], "needs a value"),
        ("package-deb", ["--frobnicate\x1b[2J"], "unknown argument"),
        ("bench/command-line-start", ["many"], "whole number"),
        ("bench/sound-cpu", ["--underruns=ten"], "whole number"),
        ("bench/sound-cpu", ["--pairs=many"], "whole number"),
        ("bench/sound-cpu", ["--pairs=21"], "at most 20"),
        ("bench/sound-cpu", ["20", "stray"], "unexpected argument"),
        ("bench/sound-latency", ["--tavlin"], "needs a value"),
        ("bench/sound-goals", ["--loads=many"], "whole number"),
        ("bench/sound-goals", ["stray"], "unexpected argument"),
        ("bench/page-sound-start", ["--runs=many"], "invalid int value"),
        ("bench/page-sound-start", ["--runs", "0"], "invalid choice"),
        ("bench/dos-sizes", [nowhere], "no TAVLIN.EXE"),
        ("bench/demo-dosbox", ["--dos-dir", nowhere], "No such file"),
        ("bench/dos-idle-passes", [nowhere], "No such file"),
        ("bench/demo-dosbox", ["--frobnicate"], "unknown option"),
        ("bench/dos-idle-passes", ["--cycles=many", nowhere], "invalid int value"),
        ("bench/dos-idle-passes", ["--seconds", "0", nowhere], "--seconds in"),
        ("bench/dos-graphic-frames", ["--cycles", "0", nowhere], "must be positive"),
        ("bench/dos-graphic-costs", ["--cycles", "0", nowhere], "must be in"),
        ("bench/dos-graphic-costs", [nowhere], "No such file"),
        ("bench/web-profile", ["--seconds", "0"], "--seconds takes 1 to 600"),
        ("bench/web-profile", ["--top=many"], "invalid int value"),
        ("build-web", ["--names=yes"], "takes no value"),
        ("bench/demo-dosbox", ["--cycles=-3"], "must be in"),
        ("e2e/e2e.py", ["--frobnicate"], "unknown option"),
        ("e2e/e2e.py", ["--referee=nowhere"], "invalid choice"),
        ("e2e/e2e.py", ["--keep"], "needs a value"),
        # A refusal that points to --help names an option the help lists.
        ("e2e/e2e.py", ["--host-fault"], "--host-fault: needs a value (see --help)"),
        ("bench/dos-idle-passes", ["--cycles"], "--cycles: needs a value (see --help)"),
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


HELP_TEXTS = {}


def help_text(tool):
    if tool not in HELP_TEXTS:
        HELP_TEXTS[tool] = subprocess.run(command(tool) + ["--help"], capture_output=True,
                                          text=True, errors="replace", timeout=SECONDS).stdout
    return HELP_TEXTS[tool]


def unlisted_options(tool, line):
    """The options a refusal that says "see --help" names and the help does
    not list (an unknown option aside): the user would look in vain."""
    if "see --help" not in line or "unknown option" in line or "unknown argument" in line:
        return []
    named = re.findall(r"--[a-z][a-z-]*", line.split("(see --help)")[0])
    return [option for option in named if option not in help_text(tool)]


def refused(tool, arguments, wanted):
    code, stderr = ended(command(tool) + arguments, stdout=subprocess.DEVNULL)
    lines = stderr.splitlines()
    name = os.path.basename(tool).removesuffix(".py")
    if code == 2 and len(lines) == 1 and lines[0].startswith(f"{name}: ") and \
            wanted in lines[0] and "\x1b" not in stderr:
        unlisted = unlisted_options(tool, lines[0])
        if not unlisted:
            return None
        return f"{tool} {arguments!r} points to --help, which does not list {unlisted}"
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


# The programs a tool waits on while it works, as stand-ins that note
# their process id and wait: the tool is stopped while one runs.
FAKE = """#!/bin/sh
echo $$ >> "$STARTED"
exec sleep 60
"""


def stopped_runs(work):
    """(tool, arguments, signal, the programs it waits on, what must not be
    there afterwards)."""
    dos = os.path.join(work, "dos")
    os.mkdir(dos)
    for name in ("TAVLIN.EXE", "DEMO.EXE"):
        with open(os.path.join(dos, name), "wb") as file:
            file.write(b"MZ")
    fuzz = os.path.join(work, "fuzz-build")
    os.mkdir(fuzz)
    for name in ("cue_sheet", "mscdex", "wav_reader", "terminal_keys", "browser_keys"):
        make_fake(os.path.join(fuzz, "fuzz_" + name))
    tavlin = os.path.join(work, "bin", "tavlin")
    out = os.path.join(work, "out")
    web = ["--no-dos-page", "--out", out, "--objects", os.path.join(work, "o")]
    deb = ["--build", os.path.join(work, "b"), "--out", out]
    return [
        ("build-web", web, signal.SIGTERM, ["em++", "terser"], [out]),
        ("build-web", web, signal.SIGINT, ["em++", "terser"], [out]),
        ("run-dosbox", ["--dos-dir", dos, "/v:7"], signal.SIGTERM, ["dosbox"], []),
        ("run-dosbox", ["--dos-dir", dos, "--exit", "/v:7"], signal.SIGINT, ["dosbox"], []),
        ("package-dos", ["--dos-dir", dos, "--out", out], signal.SIGTERM, ["git"], [out]),
        ("package-deb", deb, signal.SIGTERM, ["cmake"], [out]),
        ("package-deb", deb, signal.SIGINT, ["cmake"], [out]),
        ("make-pictures", ["--tavlin", tavlin, "--demo", tavlin, "--out", out],
         signal.SIGTERM, ["tavlin"], [out]),
        ("run-tavlin", ["/v:7"], signal.SIGTERM, ["cmake"], []),
        ("run-demo", [], signal.SIGHUP, ["cmake"], []),
        ("bench/command-line-start", ["1"], signal.SIGTERM, ["cmake"], []),
        ("bench/graphics-screens", [], signal.SIGTERM, ["cmake"], []),
        ("bench/idle-terminal", ["1"], signal.SIGINT, ["cmake"], []),
        ("fuzz/run-all", [fuzz, "600", os.path.join(work, "runs")], signal.SIGTERM, [], []),
    ]


def make_fake(path):
    with open(path, "w") as file:
        file.write(FAKE)
    os.chmod(path, 0o755)


def alive(pid):
    """A process that still runs (a zombie waiting for its reaper does not)."""
    try:
        with open(f"/proc/{pid}/stat") as file:
            return file.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def stopped_mid_work(tool, arguments, number, fakes, gone, work):
    """Starts the tool, waits until it runs one of the programs it waits on,
    sends it the signal and checks what it leaves."""
    started = os.path.join(work, "started")
    temporary = os.path.join(work, "tmp")
    programs = os.path.join(work, "bin")
    for path in (started, temporary, programs):
        if os.path.lexists(path):
            subprocess.run(["rm", "-rf", path], check=True)
    os.mkdir(temporary)
    os.mkdir(programs)
    for name in fakes:
        make_fake(os.path.join(programs, name))
    env = dict(os.environ, STARTED=started, TMPDIR=temporary,
               PATH=programs + os.pathsep + os.environ["PATH"])
    what = f"{tool} {arguments!r} stopped by {signal.Signals(number).name}"
    process = subprocess.Popen(command(tool) + arguments, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                               errors="replace", env=env, start_new_session=True)
    deadline = time.time() + SECONDS
    while not os.path.exists(started) and process.poll() is None and time.time() < deadline:
        time.sleep(0.05)
    time.sleep(0.3)  # the tool is waiting on it now
    if process.poll() is not None or not os.path.exists(started):
        os.killpg(process.pid, signal.SIGKILL)
        return f"{what}: it never reached its work: {process.communicate()[1][-300:]!r}"
    process.send_signal(number)
    try:
        _, stderr = process.communicate(timeout=SECONDS)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        return f"{what}: still running after {SECONDS} s"
    time.sleep(0.5)
    with open(started) as file:
        running = [pid for pid in map(int, file.read().split()) if alive(pid)]
    for pid in running:
        os.kill(pid, signal.SIGKILL)
    problems = []
    if process.returncode != 128 + number:
        problems.append(f"exit code {process.returncode}, not {128 + number}")
    if "Traceback" in stderr or len(stderr.splitlines()) > 1:
        problems.append(f"standard error {stderr[-300:]!r}")
    if running:
        problems.append(f"left {len(running)} of its programs running")
    if os.listdir(temporary):
        problems.append(f"left {os.listdir(temporary)} in TMPDIR")
    for path in gone:
        if os.path.lexists(path) and os.listdir(path):
            problems.append(f"left {os.listdir(path)} in {path}")
    beside = [name for name in os.listdir(work) if name.startswith(".")]
    if beside:
        problems.append(f"left {beside} beside --out")
    return f"{what}: {'; '.join(problems)}" if problems else None


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        lines = bad_lines(folder)
        for tool, arguments, wanted in lines:
            failures.append(refused(tool, arguments, wanted))
        leftovers = [name for name in os.listdir(folder) if name not in ("a file", "page")]
        if leftovers:
            failures.append(f"a refused run left {leftovers}")
        if sorted(os.listdir(os.path.join(folder, "page"))) != ["dos-page.js", "thesis.txt"]:
            failures.append("a refused build-web changed the folder it was given")
    for tool in PYTHON_TOOLS + SHELL_TOOLS:
        failures.append(help_into_closed_pipe(tool))
    with tempfile.TemporaryDirectory() as work:
        runs = stopped_runs(work)
        for run in runs:
            failures.append(stopped_mid_work(*run, work))
            subprocess.run(["rm", "-rf", os.path.join(work, "out")], check=True)
    failures = [failure for failure in failures if failure]
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print(f"{len(lines)} bad command lines refused in one line; "
          f"--help of {len(PYTHON_TOOLS) + len(SHELL_TOOLS)} tools ends quietly into a closed pipe; "
          f"{len(runs)} runs stopped mid-work end cleanly")


if __name__ == "__main__":
    main()
