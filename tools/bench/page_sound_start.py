#!/usr/bin/env python3
"""The page's sound at its start, from what its audio graph played in
headless Chromium (a recorder on the audio thread laid against the
schedule): Tavlin started with `/c:12 /v:13 #p /i` with the sound on first,
with the visitor's click 1.5 s late, and with the page held up twice, RUNS
times each: the steps above the sound's own, buffers played off the
schedule or over each other, gaps heard against underruns counted; then how
late a lone buffer starts when it is due just after the audio clock.

    tools/bench/page-sound-start [--page DIR] [--runs RUNS]

DIR is a folder tools/build-web made (default build/web; built when missing).
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tools.lib.tool_cli import Parser, run as run_tool  # noqa: E402
from tests.web.page_server import node_on_page  # noqa: E402


def main():
    parser = Parser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--runs", type=int, default=3, choices=range(1, 21), metavar="RUNS")
    args = parser.parse_args()
    sys.exit(node_on_page(args.page, os.path.join(ROOT, "tools", "bench", "page_sound_start.mjs"),
                          str(args.runs)))


if __name__ == "__main__":
    run_tool("page-sound-start", main)
