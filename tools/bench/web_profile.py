#!/usr/bin/env python3
"""Where the page's main thread spends its time while the text mixer idles
with live meters: the DevTools protocol's sampling profiler in headless
Chromium, over the page built with its modules' function names, each
function's share of a core by itself and with what it calls.

    tools/bench/web-profile [--objects DIR] [--seconds S] [--top N]

DIR is the WebAssembly tree the named build keeps (default
build/web-profile-objects); the page goes to build/web-profile.
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tools.lib.tool_cli import Parser, Usage, run as run_tool  # noqa: E402
from tests.web.page_server import serving  # noqa: E402


def main():
    parser = Parser(description=__doc__.splitlines()[0])
    parser.add_argument("--objects", default=os.path.join(ROOT, "build", "web-profile-objects"))
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--top", type=int, default=30)
    args = parser.parse_args()
    if not 1 <= args.seconds <= 600:
        raise Usage("--seconds takes 1 to 600")
    if not 1 <= args.top <= 200:
        raise Usage("--top takes 1 to 200")
    page = os.path.join(ROOT, "build", "web-profile")
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "build-web"), "--no-dos-page",
                    "--names", "--out", page, "--objects", args.objects], check=True,
                   stdout=subprocess.DEVNULL)
    with serving(page) as base:
        profile = subprocess.run(["node", os.path.join(ROOT, "tools", "bench", "web_profile.mjs"),
                                  base + "index.html", str(args.seconds), str(args.top)])
    sys.exit(profile.returncode)


if __name__ == "__main__":
    run_tool("web-profile", main)
