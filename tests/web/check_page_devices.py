#!/usr/bin/env python3
"""The simulated PC's page on a phone, a tablet and a desktop: tools/build-web
builds the page into WORK/web, `python3 -m http.server` serves it on
localhost, and tests/web/page_devices_test.mjs drives it in headless
Chromium (playwright-core): touch typing and the key bar, the screen's fit
in both directions, the microphone as it is (a fake one playing WORK's
tone.wav), one tab owning the machine, the dropped disc kept across a
reload, refusals, accessibility and a second visit offline."""
import argparse
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tests.web.fake_microphone import write_tone  # noqa: E402
from tests.web.page_build import add_page_options, fresh_page  # noqa: E402
from tests.web.page_server import serving  # noqa: E402

# The fake microphone: a 440 Hz tone at 0.9 of full scale, as loud as a
# voice close to it, which gain control and noise suppression would cut.
TONE_PEAK = 0.9
TONE_SECONDS = 5


def main():
    parser = argparse.ArgumentParser()
    add_page_options(parser, "touch, fit, microphone, ...")
    args = parser.parse_args()
    web = fresh_page(args, ("index.html", "tavlin.wasm", "sw.js", "manifest.webmanifest", "icon.svg"))
    write_tone(os.path.join(args.work, "tone.wav"), [TONE_PEAK] * TONE_SECONDS)
    with serving(web) as base:
        command = ["node", os.path.join(ROOT, "tests", "web", "page_devices_test.mjs"),
                   base + "index.html", args.work]
        if args.only:
            command.append(args.only)
        run = subprocess.run(command, timeout=900)
    sys.exit(run.returncode)


if __name__ == "__main__":
    main()
