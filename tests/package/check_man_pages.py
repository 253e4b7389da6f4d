#!/usr/bin/env python3
"""The man pages name every launcher option, and so does the bash
completion: each option `tavlin --help` and `demo --help` list must appear
in tavlin(1) (the demo's also in tavlin-demo(1), which refers to tavlin(1)
for the rest) and be offered by the completion. The pages must also render
without a groff warning. A command line shown for a shell (the pages'
examples, the READMEs, the docs, the tools' help, a command in a Markdown
code span) quotes the CD switches: there a word that begins with # starts
a comment."""
import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COMPLETION = os.path.join(ROOT, "packaging", "completion", "tavlin")
# Options that are coming with the sound work: the pages name them already.
DOCUMENTED_AHEAD = ["audio", "audio-stats", "speaker-log"]


def help_options(launcher):
    out = subprocess.run([launcher, "--help"], capture_output=True, text=True, check=True).stdout
    options = re.findall(r"^ +--([a-z][a-z-]*)", out, re.M)
    if len(options) < 5:
        sys.exit(f"FAIL: {launcher} --help lists only {options}")
    return options


def table_options():
    """Every row of the launcher's options table, the ones kept out of
    --help included."""
    source = open(os.path.join(ROOT, "host", "launcher", "options.cpp"),
                  encoding="utf-8").read()
    options = re.findall(r'^\s*\{"([a-z][a-z-]*)",\s*(?:true|false)\s*,', source, re.M)
    if len(options) < 5:
        sys.exit(f"FAIL: the options table gives only {options}")
    return options


def page_options(page):
    # In roff a dash is written \-; the option names appear as \-\-name.
    text = open(page, encoding="utf-8").read().replace("\\-", "-")
    return set(re.findall(r"--([a-z][a-z-]*[a-z])", text))


def completion_words(launcher):
    folder = os.path.dirname(os.path.abspath(launcher))
    name = os.path.basename(launcher)
    script = (f'source "{COMPLETION}"; COMP_LINE="{name} --"; COMP_POINT=${{#COMP_LINE}}; '
              f'COMP_WORDS=({name} --); COMP_CWORD=1; _tavlin {name} 2>/dev/null; '
              'printf "%s\\n" "${COMPREPLY[@]}"')
    env = dict(os.environ, PATH=folder + os.pathsep + os.environ.get("PATH", ""))
    out = subprocess.run(["bash", "-c", script], capture_output=True, text=True, env=env,
                         check=True).stdout
    return {word.rstrip("=").lstrip("-") for word in out.split()}


# A shell command line that runs a launcher or a tool, and a CD switch
# left bare in it. Prose shows a command in a code span.
SHELL_COMMAND = re.compile(r"^\s*(?:\.B\s+)?(?:tavlin|tools/[a-z-]+)\b(.*)$")
CODE_SPAN = re.compile(r"`([^`]+)`")
BARE_SWITCH = re.compile(r"(?:^|\s)#[a-zA-Z]")


def bare_cd_switches(paths):
    found = []
    for path in paths:
        for number, line in enumerate(open(path, encoding="utf-8"), 1):
            for shown in [line] + CODE_SPAN.findall(line):
                command = SHELL_COMMAND.match(shown)
                if command and BARE_SWITCH.search(command.group(1)):
                    found.append(f"{os.path.relpath(path, ROOT)}:{number}: {line.strip()}")
                    break
    return found


def shown_command_lines(man_dir):
    docs = os.path.join(ROOT, "docs")
    tools = os.path.join(ROOT, "tools")
    return ([os.path.join(man_dir, name) for name in ("tavlin.1", "tavlin-demo.1")] +
            [os.path.join(ROOT, name) for name in
             ("README.md", os.path.join("packaging", "README.users"),
              os.path.join("tools", "e2e", "README.md"))] +
            [os.path.join(docs, name) for name in sorted(os.listdir(docs))
             if name.endswith(".md")] +
            [os.path.join(tools, name) for name in sorted(os.listdir(tools))
             if os.path.isfile(os.path.join(tools, name))])


def groff_warnings(page):
    run = subprocess.run(["groff", "-man", "-ww", "-z", page], capture_output=True, text=True)
    return run.stderr.strip()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavlin", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--man-dir", required=True)
    args = parser.parse_args()
    failures = []
    tavlin_page = os.path.join(args.man_dir, "tavlin.1")
    demo_page = os.path.join(args.man_dir, "tavlin-demo.1")
    tavlin_documented = page_options(tavlin_page)
    demo_documented = page_options(demo_page)
    for launcher, page_names in ((args.tavlin, tavlin_documented),
                                 (args.demo, tavlin_documented)):
        options = help_options(launcher)
        offered = completion_words(launcher)
        print(f"{os.path.basename(launcher)} --help: {len(options)} options")
        for option in options:
            if option not in page_names:
                failures.append(f"--{option} (from {launcher} --help) is not in tavlin(1)")
            if option not in offered:
                failures.append(f"--{option} is not offered by the bash completion")
    table = table_options()
    print(f"the options table: {len(table)} options")
    for option in table:
        if option not in tavlin_documented:
            failures.append(f"--{option} (from the options table) is not in tavlin(1)")
    for option in DOCUMENTED_AHEAD + ["help", "keys"]:
        if option not in tavlin_documented:
            failures.append(f"--{option} is not in tavlin(1)")
    for option in ("keys", "shot-dir", "help"):
        if option not in demo_documented:
            failures.append(f"--{option} is not in tavlin-demo(1)")
    for page in (tavlin_page, demo_page):
        warnings = groff_warnings(page)
        if warnings:
            failures.append(f"groff warns about {page}: {warnings}")
    for line in bare_cd_switches(shown_command_lines(args.man_dir)):
        failures.append(f"a CD switch not quoted for the shell: {line}")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("every option is in the man pages and the completion")


if __name__ == "__main__":
    main()
