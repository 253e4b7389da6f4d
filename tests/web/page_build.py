"""Builds the simulated PC's page for a page check: tools/build-web into
WORK/web (the DOSBox-X page left out), then the files the check needs."""
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def build_page(work, objects, needed):
    """Answers the page's folder; stops the check when a needed file is missing."""
    web = os.path.join(work, "web")
    build = [sys.executable, os.path.join(ROOT, "tools", "build-web"), "--no-dos-page", "--werror",
             "--out", web]
    if objects:
        build += ["--objects", objects]
    subprocess.run(build, check=True, stdout=subprocess.DEVNULL)
    for name in needed:
        if not os.path.isfile(os.path.join(web, name)):
            sys.exit(f"FAIL: the page's folder lacks {name}")
    return web


def add_page_options(parser, parts):
    """The options every page check takes; PARTS says what --only names."""
    parser.add_argument("--work", required=True)
    parser.add_argument("--objects", help="where build-web keeps its WebAssembly objects")
    parser.add_argument("--only", help=f"run only the named part ({parts})")


def fresh_page(args, needed):
    """WORK emptied and the page built into it; answers the page's folder."""
    shutil.rmtree(args.work, ignore_errors=True)
    return build_page(args.work, args.objects, needed)
