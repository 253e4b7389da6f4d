#!/usr/bin/env python3
"""The DOS package: tools/package-dos builds tavlin.zip in FreeDOS's package
layout (a package name of at most 8 characters, APPINFO, BIN, DOC and
SOURCE with the sources as a zip, LSM Begin3 with the fields FreeDOS's
package tools read, Unix modes on the entries); names are 8.3 capitals; the texts are CP437 with CR LF ends
and lines of at most 79 characters; the LSM carries the build's version and
the licence; the manual names every switch and every row of both key tables
of the program's help pages; the programs are the DOS build's images."""
import argparse
import io
import os
import re
import shutil
import subprocess
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAYOUT = ["APPINFO/TAVLIN.LSM", "BIN/DEMO.EXE", "BIN/TAVLIN.EXE", "DOC/TAVLIN/LICENSE.TXT",
          "DOC/TAVLIN/TAVLIN.TXT", "SOURCE/TAVLIN/SOURCES.ZIP"]
LSM_FIELDS = ["Title", "Version", "Entered-date", "Description", "Summary", "Keywords", "Author",
              "Maintained-by", "Primary-site", "Platforms", "Copying-policy"]
# Unix modes, so that unzip on Linux gives usable files.
MODES = {"BIN/DEMO.EXE": 0o755, "BIN/TAVLIN.EXE": 0o755}
# A few sources the programs cannot be built without.
SOURCES = ["tavlin/CMakeLists.txt", "tavlin/dos/CMakeLists.txt", "tavlin/mixer/app/startup.cpp",
           "tavlin/demo/demo_sequence.cpp", "tavlin/LICENSE"]
SWITCHES = ["/v:x", "/l:x", "/c:x", "/s:x", "/w:x", "/m:x", "/d", "/i", "/?", "#p", "#s", "#r",
            "#o", "#l", "#q", "#cn"]
TOPICS = ["Requirements", "CD player", "graphic screens", "screen saver", "DEMO"]
NAME_83 = re.compile(r"^[A-Z0-9_-]{1,8}(\.[A-Z0-9_-]{1,3})?$")


def help_rows():
    """The rows of the two key tables the program shows on F1, blanks
    collapsed (the manual may indent them differently)."""
    source = open(os.path.join(ROOT, "mixer", "ui", "help_texts.cpp"), encoding="utf-8").read()
    rows = []
    for literal in re.findall(r'^\s*"(.*)",\s*$', source, re.M):
        text = literal.replace('\\\\', '\\')
        rows.append(" ".join(text.split()))
    return rows


def text_problems(name, data):
    problems = []
    if b"\n" in data.replace(b"\r\n", b""):
        problems.append(f"{name}: a line ends without CR LF")
    if not data.endswith(b"\r\n"):
        problems.append(f"{name}: the last line has no CR LF")
    text = data.decode("cp437")
    for number, line in enumerate(text.split("\r\n"), 1):
        if len(line) > 79:
            problems.append(f"{name} line {number}: {len(line)} characters")
    return problems, text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--dos-dir", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "package-dos"),
                    f"--dos-dir={args.dos_dir}", "--out", args.work], check=True)
    path = os.path.join(args.work, "tavlin.zip")
    failures = []
    # unzip itself must accept it, as a DOS user's unzip would.
    tested = subprocess.run(["unzip", "-tq", path], capture_output=True, text=True)
    if tested.returncode != 0:
        failures.append(f"unzip -t: {tested.stdout}{tested.stderr}")
    archive = zipfile.ZipFile(path)
    names = sorted(archive.namelist())
    print(f"{path}: {names}")
    if names != LAYOUT:
        failures.append(f"layout is {names}")
    for name in names:
        for part in name.split("/"):
            if not NAME_83.match(part):
                failures.append(f"{name}: {part} is not an 8.3 name")
    for info in archive.infolist():
        mode = info.external_attr >> 16
        if info.create_system != 3 or mode != 0o100000 | MODES.get(info.filename, 0o644):
            failures.append(f"{info.filename}: Unix mode {oct(mode)} (system {info.create_system})")
    sources = zipfile.ZipFile(io.BytesIO(archive.read("SOURCE/TAVLIN/SOURCES.ZIP")))
    if sources.testzip() is not None:
        failures.append("SOURCES.ZIP is damaged")
    source_names = set(sources.namelist())
    for name in SOURCES:
        if name not in source_names:
            failures.append(f"SOURCES.ZIP lacks {name}")
    for name in source_names:
        if name.startswith(("tavlin/build/", "tavlin/dist/", "tavlin/node_modules/")):
            failures.append(f"SOURCES.ZIP holds build output {name}")
    for name in ("BIN/TAVLIN.EXE", "BIN/DEMO.EXE"):
        data = archive.read(name)
        image = open(os.path.join(args.dos_dir, os.path.basename(name)), "rb").read()
        if data[:2] != b"MZ" or data != image:
            failures.append(f"{name} is not the DOS build's image")
    texts = {}
    for name in ("APPINFO/TAVLIN.LSM", "DOC/TAVLIN/TAVLIN.TXT", "DOC/TAVLIN/LICENSE.TXT"):
        problems, texts[name] = text_problems(name, archive.read(name))
        failures += problems
    lsm = texts["APPINFO/TAVLIN.LSM"]
    fields = dict(re.findall(r"^([A-Za-z-]+):\s*(.*?)\s*$", lsm, re.M))
    if not lsm.startswith("Begin3\r\n") or not lsm.rstrip().endswith("End"):
        failures.append("the LSM is not framed by Begin3 and End")
    for key in LSM_FIELDS:
        if not fields.get(key):
            failures.append(f"the LSM has no {key}")
    if fields.get("Version") != args.version:
        failures.append(f"the LSM's version is {fields.get('Version')}, not {args.version}")
    if fields.get("Copying-policy") != "MIT":
        failures.append("the LSM does not name the MIT licence")
    if not re.match(r"^\d{4}-\d\d-\d\d$", fields.get("Entered-date", "")):
        failures.append("the LSM's Entered-date is not YYYY-MM-DD")
    manual = texts["DOC/TAVLIN/TAVLIN.TXT"]
    if args.version not in manual.split("\r\n")[0]:
        failures.append("the manual's title line lacks the version")
    collapsed = {" ".join(line.split()) for line in manual.split("\r\n")}
    rows = help_rows()
    if len(rows) < 30:
        failures.append(f"only {len(rows)} key rows read from help_texts.cpp")
    for row in rows:
        if row and row not in collapsed:
            failures.append(f"the manual lacks the key row {row!r}")
    for switch in SWITCHES:
        if not re.search(r"^\s+" + re.escape(switch) + r"\s", manual, re.M):
            failures.append(f"the manual does not describe {switch}")
    for topic in TOPICS:
        if topic.lower() not in manual.lower():
            failures.append(f"the manual has nothing on {topic}")
    if "MIT" not in texts["DOC/TAVLIN/LICENSE.TXT"]:
        failures.append("LICENSE.TXT is not the MIT licence")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print(f"the DOS package is complete: {len(rows)} key rows, {len(SWITCHES)} switches")


if __name__ == "__main__":
    main()
