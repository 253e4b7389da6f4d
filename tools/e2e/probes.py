#!/usr/bin/env python3
"""Device probes: small DOS runs that show what a referee's devices answer,
for the table of differences (docs/device-differences.md).

    probes.py --dos-dir DOS_BUILD [--referee NAME] [--sbtype sb16|sbpro2] [PROBE ...]

Each probe is a list of batch lines run with MIXREG.COM (and the other DOS
tools) on the referee's machine (card at 220h, DOSBox's sbtype, CD-ROM
drive D:); its output is printed as the referee's answer."""
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

if __name__ == "__main__" and not __package__:  # run by its path: as the module instead
    helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib", "python-module")
    os.execv("/bin/sh", ["sh", helper, "tools.e2e.probes", *sys.argv[1:]])
from tools.e2e.harness.dos_side import read_text  # noqa: E402
from tools.e2e.harness.failure import Failure  # noqa: E402
from tools.e2e.harness.referees import DEFAULT, REFEREES  # noqa: E402
from tools.lib.tool_cli import Parser, run  # noqa: E402

# Mixer registers: 22 master, 26 FM, 28 CD, 2E line, 04 voice, 0A mic,
# 0C input control, 0E output control, 3C/3D/3E the SB16 switches.
LEVELS = "22 04 26 28 2E 0A 0C 0E 3C 3D 3E"
PROBES = {
    "power-on": [f"MIXREG 220 {LEVELS}"],
    "mic-level-bits": ["MIXREG 220 0A=66 0A 0A=FF 0A"],
    "register-0C": ["MIXREG 220 0C=00 0C 0C=20 0C 0C=3F 0C"],
    "register-0E": ["MIXREG 220 0E=00 0E 0E=FF 0E 0E=22 0E"],
    "reset": ["MIXREG 220 22=55 28=77 2E=33 0A=05 0E=22 3C=00 3D=01 00=00",
              f"MIXREG 220 {LEVELS}"],
    # The stereo bit and the filter bit of 0Eh apart, each through a reset.
    "reset-stereo": ["MIXREG 220 0E=02 0E 00=00 0E"],
    "reset-filter": ["MIXREG 220 0E=20 0E 00=00 0E"],
    "reset-input": ["MIXREG 220 0C=26 0C 00=00 0C"],
}


def run_probe(referee, options, name, folder):
    lines = [f"{line} >>OUT.TXT" for line in PROBES[name]]
    extra = {} if options.sbtype == "sb16" else {"sbtype": options.sbtype}
    drive_c = referee.run_batch(["MIXREG.COM"], {}, lines, options, folder, **extra)
    return read_text(os.path.join(drive_c, "OUT.TXT"), referee.label).split()


def main():
    parser = Parser(description=__doc__)
    parser.add_argument("--dos-dir", required=True)
    parser.add_argument("--referee", default=DEFAULT, choices=sorted(REFEREES))
    parser.add_argument("--sbtype", default="sb16", choices=["sb16", "sbpro2"],
                        help="the DOSBox referees' card (QEMU has its SB16 only)")
    parser.add_argument("names", nargs="*")
    options = parser.parse_args()
    referee = REFEREES[options.referee]()
    if options.sbtype != "sb16" and options.referee == "qemu":
        print("QEMU has its SB16 only: --sbtype is for the DOSBox referees")
        return 2
    missing = referee.missing(options)
    if missing:
        print(f"{referee.label}: {missing}")
        return 1
    work = tempfile.mkdtemp(prefix="tavlin-probe-")
    for name in options.names or PROBES:
        try:
            words = run_probe(referee, options, name, os.path.join(work, name))
            answer = " ".join(f"{words[i]}={words[i + 1]}" for i in range(0, len(words) - 1, 2))
        except Failure as error:
            answer = f"FAILED: {error}"
        print(f"{name:16} {referee.label}: {answer}")
    return 0


if __name__ == "__main__":
    run("probes", main)
