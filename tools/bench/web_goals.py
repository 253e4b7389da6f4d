#!/usr/bin/env python3
"""The simulated PC's page against its goals, in one run in headless
Chromium on localhost: bytes downloaded to the mixer's first screen, time
from navigation to it, the page's CPU (its renderer and the whole browser)
while the text mixer idles with live meters, in a few windows with the
machine's load beside each, audio underruns in a CD play; on a phone, the
keys both programs read that touch alone types; the screen seen whole
without scrolling on a phone held either way, a tablet and a laptop; a
second visit with no network.

    tools/bench/web-goals [--page DIR] [--idle SECONDS] [--windows N] [--play SECONDS]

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
    parser.add_argument("--idle", type=float, default=10)
    parser.add_argument("--windows", type=int, default=3, choices=range(1, 21), metavar="N")
    parser.add_argument("--play", type=float, default=60)
    args = parser.parse_args()
    sys.exit(node_on_page(args.page, os.path.join(ROOT, "tools", "bench", "web_goals.mjs"),
                          str(args.idle), str(args.play), str(args.windows)))


if __name__ == "__main__":
    run_tool("web-goals", main)
