#!/usr/bin/env python3
"""The simulated PC's page end to end: tools/build-web builds the page into
WORK/web; the host launchers run a dozen of the end-to-end scenarios (their
machines, DOS parameters and key scripts) and give the reference screens
(cell dumps, PNG shots), the sound of a CD play (--audio=FILE.wav) and a
beep (--speaker-log); `python3 -m http.server` serves the page on
localhost, and tests/web/sim_page_test.mjs drives it in headless Chromium
(playwright-core) with the same keys as browser key events."""
import argparse
import json
import math
import os
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from tools.e2e.harness import scenario as scenarios  # noqa: E402
from tools.e2e.harness.differences import load_differences, tolerated_cells  # noqa: E402
from tools.e2e.harness.machine_host import host_arguments  # noqa: E402
from tools.e2e.harness.screen import read_screen  # noqa: E402
from tests.web.fake_microphone import write_tone  # noqa: E402
from tests.web.page_build import add_page_options, fresh_page  # noqa: E402
from tests.web.page_server import serving  # noqa: E402

# Text screens at 25, 28, 43 and 50 rows, help pages, the keys that move the
# levels, the CD window, the oscilloscope and the dB meter, command lines.
SCENARIOS = ["no-parameters", "layout-twenty-eight-rows", "layout-forty-three-rows",
             "layout-fifty-rows-with-control-keys",
             "help-pages-twenty-five-rows", "help-pages-fifty-rows", "volume-keys",
             "device-letter-keys", "balance-keys-on-the-master", "status-panel-stereo-and-filter",
             "cd-start-up-listing-and-info-window", "oscilloscope-without-sampling",
             "db-meter-without-sampling", "usage-text", "every-source"]
# Scenarios typed on the page with the stand-ins for the keys a browser
# keeps for itself, as the terminal has them: F12 then a key is that key
# with Ctrl, F11 with Shift, a digit after F12 the F-key. The host's run
# types the combinations themselves.
STAND_INS = {"cd-q-toggles-the-info-window": "Q shot F12 Q shot Esc",
             "dimming-keys": "F12 8 shot F11 F8 shot Up shot Esc"}
# The page runs in real time, the host's scripted run in program time:
# what depends on how many idle passes ran may differ, nothing else.
ALWAYS_TOLERATED = ["idle-pass-rate"]
# The page's test lets this much time pass after each key it presses. The
# host's reference run gets the same pause: the screen a key leaves on the
# mixer settles after its first idle pass (that pass draws the spinners in
# the attribute the input line left, the next ones in 1Dh), and a shot
# right after a drained key buffer (a help page's) would catch that first
# pass, which the page, in real time, never shows for long.
KEY_PAUSE_MS = 120


def host_run(launcher, folder, arguments, script, parameters, extra=()):
    os.makedirs(folder)
    command = [launcher, *arguments, f"--dump-cells={os.path.join(folder, 'FINAL.SCR')}",
               f"--shot-dir={folder}", *extra]
    if script:
        command.append(f"--keys={script}")
    command += parameters.split()
    run = subprocess.run(command, capture_output=True, timeout=120)
    if not os.path.isfile(os.path.join(folder, "FINAL.SCR")):
        sys.exit(f"FAIL: the host run {command} wrote no FINAL.SCR: {run.stderr!r}")
    return run.returncode


def paced_keys(keys):
    """The scenario's key script with the page's pause after each key."""
    steps = []
    for token in keys.split():
        steps.append(token)
        if token != "shot" and not token.startswith("wait:"):
            steps.append(f"wait:{KEY_PAUSE_MS}")
    return " ".join(steps)


def timing_cells(screen, names, differences):
    """The cells ("row:column", 1-based) the timing differences let differ,
    each with the characters both screens must show there (the attribute
    the same). The page's check bounds only `characters` rules: a timing
    rule of another kind on a page scenario is refused, not let through."""
    cells = {}
    for name in names:
        if name not in differences or not differences[name].get("timing"):
            continue
        difference = differences[name]
        for rule in difference.get("cells", []):
            if "characters" not in rule:
                sys.exit(f"FAIL: the page's check cannot bound {name}'s rule {rule}")
            one = {name: dict(difference, cells=[rule])}
            for column, row in tolerated_cells(screen, [name], one, difference["referees"][0]):
                cells[f"{row}:{column}"] = rule["characters"]
    return dict(sorted(cells.items()))


def scenario_case(scenario, launcher, work, differences, page_keys=None):
    folder = os.path.join(work, "host", scenario["name"] + ("-stand-ins" if page_keys else ""))
    arguments = host_arguments(scenarios.machine_of(scenario))
    keys = scenario.get("keys", "")
    code = host_run(launcher, folder, arguments, paced_keys(keys), scenario.get("params", ""))
    shots = []
    for number in range(1, keys.split().count("shot") + 1):
        dump = os.path.join(folder, f"SHOT{number}.SCR")
        png = os.path.join(folder, f"shot-{number:03d}.png")
        screen = read_screen(dump, "host")
        names = ALWAYS_TOLERATED + scenarios.tolerated(scenario, number)
        shots.append({"dump": dump, "png": png if os.path.isfile(png) else None,
                      "tolerated": timing_cells(screen, names, differences)})
    final = os.path.join(folder, "FINAL.SCR")
    names = ALWAYS_TOLERATED + scenarios.tolerated(scenario, scenarios.FINAL)
    # Graphic screens: the pixels that move and the palette entries that
    # flow, as the end-to-end harness leaves them out.
    if page_keys and page_keys.split().count("shot") != keys.split().count("shot"):
        sys.exit(f"FAIL: the stand-in keys of {scenario['name']} take other shots than its keys")
    name = scenario["name"] + (" with the stand-in keys" if page_keys else "")
    return {"name": name, "program": scenarios.program_of(scenario),
            "live": scenario.get("live", []), "flowing": scenario.get("flowing", []),
            "machine": arguments, "parameters": scenario.get("params", ""), "keys": keys,
            "pageKeys": page_keys or keys,
            "exit": code, "shots": shots, "final": final,
            "finalTolerated": timing_cells(read_screen(final, "host"), names, differences)}


# A CD play at two CD levels, heard at the card's output; a beep.
SOUND_MACHINE = ["--state=none", "--input=silence"]
SOUND_CASES = [("cd-level-15", "/v:15 /c:15 /i"), ("cd-level-9", "/v:15 /c:9 /i")]
SOUND_KEYS = "P wait:3000 Esc"


def sound_cases(launcher, work):
    cases = []
    for name, parameters in SOUND_CASES:
        folder = os.path.join(work, "host", name)
        wav = os.path.join(folder, "cd.wav")
        host_run(launcher, folder, SOUND_MACHINE, SOUND_KEYS, parameters, [f"--audio={wav}"])
        cases.append({"name": name, "machine": SOUND_MACHINE, "parameters": parameters,
                      "keys": SOUND_KEYS, "wav": wav})
    return cases


# The CD played from the command line as the page starts: what its audio
# graph plays, laid against the schedule, with the sound started first,
# with the visitor's click coming late, and with the page held up.
SCHEDULE = {"machine": SOUND_MACHINE, "parameters": "/c:12 /v:13 #p /i",
            "runs": [{"name": "the sound started first", "clickAfterMs": 0, "stallsMs": []},
                     {"name": "the click 1.5 s after the start", "clickAfterMs": 1500,
                      "stallsMs": []},
                     {"name": "the page held up 300 ms twice", "clickAfterMs": 0,
                      "stallsMs": [1200, 2600]}]}


def write_disc(folder, name, tones, seconds):
    """A CUE sheet and its BIN: one audio track a tone (Hz) at half scale."""
    tracks, data = [], bytearray()
    for number, hz in enumerate(tones, 1):
        tracks.append(f"  TRACK {number:02d} AUDIO\n    INDEX 01 "
                      f"{len(data) // 2352 // 75 // 60:02d}:{len(data) // 2352 // 75 % 60:02d}:"
                      f"{len(data) // 2352 % 75:02d}\n")
        for i in range(44100 * seconds):
            sample = int(16384 * math.sin(2 * math.pi * hz * i / 44100))
            data += struct.pack("<hh", sample, sample)
        data += bytes(-len(data) % 2352)
    with open(os.path.join(folder, f"{name}.bin"), "wb") as file:
        file.write(data)
    with open(os.path.join(folder, f"{name}.cue"), "w") as file:
        file.write(f'FILE "{name}.bin" BINARY\n' + "".join(tracks))
    return [os.path.join(folder, f"{name}.cue"), os.path.join(folder, f"{name}.bin")]


# Discs the visitor gives the page: a small one picked with the file field,
# and one dropped on the screen whose second track lies beyond the first
# megabyte the page reads of a BIN (the reads go a window at a time).
DISCS = [("picked-disc", "tone", [1000], 6, "pick", "P wait:3000 Esc"),
         ("dropped-disc", "tones", [1000, 2000], 8, "drop", "P . wait:3000 Esc")]


def disc_cases(launcher, work):
    folder = os.path.join(work, "disc")
    os.makedirs(folder)
    cases = []
    for name, disc, tones, seconds, how, keys in DISCS:
        files = write_disc(folder, disc, tones, seconds)
        host = os.path.join(work, "host", name)
        wav = os.path.join(host, "cd.wav")
        machine = [*SOUND_MACHINE, f"--cd-image={files[0]}"]
        host_run(launcher, host, machine, keys, "/v:15 /c:15 /i", [f"--audio={wav}"])
        cases.append({"name": name, "machine": SOUND_MACHINE, "parameters": "/v:15 /c:15 /i",
                      "keys": keys, "wav": wav, "files": files, "how": how})
    second_track_at = DISCS[1][3] * 44100 * 4
    if second_track_at <= 1 << 20 or os.path.getsize(cases[1]["files"][1]) <= 2 << 20:
        sys.exit("FAIL: the dropped disc's second track does not lie beyond the first megabyte")
    return cases


MICROPHONE_PEAKS = [0.05, 0.2, 0.5, 0.9]


def beep_case(launcher, work):
    # Tavlin beeps at a parameter it refuses.
    folder = os.path.join(work, "host", "beep")
    log = os.path.join(folder, "speaker.log")
    host_run(launcher, folder, SOUND_MACHINE, "", "/x", [f"--speaker-log={log}"])
    tones = [line.split() for line in open(log).read().splitlines() if line.strip()]
    if not tones:
        sys.exit("FAIL: the host's refused parameter made no beep")
    return {"name": "beep", "machine": SOUND_MACHINE, "parameters": "/x", "keys": "",
            "tones": [[int(value) for value in tone[:3]] for tone in tones]}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavlin", required=True)
    parser.add_argument("--demo", required=True)
    add_page_options(parser, "scenarios, sound, ...")
    args = parser.parse_args()
    web = fresh_page(args, ("index.html", "tavlin.wasm", "demo.wasm", "vga-font.bin", "LICENSE.txt"))
    differences = load_differences()
    by_name = {s["name"]: s for s in scenarios.load_scenarios()}
    cases = [scenario_case(by_name[name], getattr(args, scenarios.program_of(by_name[name])),
                           args.work, differences) for name in SCENARIOS]
    cases += [scenario_case(by_name[name], args.tavlin, args.work, differences, keys)
              for name, keys in STAND_INS.items()]
    demo_folder = os.path.join(args.work, "host", "demo")
    host_run(args.demo, demo_folder, ["--state=none"], "shot Esc", "")
    test = {"scenarios": cases, "sound": sound_cases(args.tavlin, args.work),
            "beep": beep_case(args.tavlin, args.work), "discs": disc_cases(args.tavlin, args.work),
            "schedule": SCHEDULE,
            "demo": {"png": os.path.join(demo_folder, "shot-001.png"),
                     "pic": os.path.join(demo_folder, "SHOT1.PIC")}, "only": args.only,
            "keyPause": KEY_PAUSE_MS}
    # The fake microphone rises through four levels, so the meters it moves
    # read more than one level; the page takes the microphone as it is.
    microphone = os.path.join(args.work, "microphone.wav")
    write_tone(microphone, MICROPHONE_PEAKS)
    test["microphone"] = microphone
    with open(os.path.join(args.work, "test.json"), "w") as file:
        json.dump(test, file, indent=1)
    with serving(web) as base:
        run = subprocess.run(["node", os.path.join(ROOT, "tests", "web", "sim_page_test.mjs"),
                              base + "index.html", args.work], timeout=900)
    sys.exit(run.returncode)


if __name__ == "__main__":
    main()
