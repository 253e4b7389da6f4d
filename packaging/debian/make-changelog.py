#!/usr/bin/env python3
"""Writes the Debian changelog from CHANGES.md: one entry a version, dated by
the version's own date, so that a new version adds an entry and never
repeats an old one. Fails when the newest entry is not the project's
version.

    make-changelog.py CHANGES.md VERSION MAINTAINER OUT
"""
import datetime
import re
import sys
import textwrap

HEADING = re.compile(r"^## ([0-9][0-9A-Za-z.+~-]*) \((\d{4}-\d\d-\d\d)\)\s*$")


def entries(text):
    """[(version, date, [item, ...])] in the file's order."""
    found = []
    for line in text.splitlines():
        heading = HEADING.match(line)
        if heading:
            found.append((heading.group(1), heading.group(2), []))
        elif found and line.startswith("- "):
            found[-1][2].append(line[2:].strip())
        elif found and found[-1][2] and line.startswith("  ") and line.strip():
            found[-1][2][-1] += " " + line.strip()
    return found


def changelog(found, maintainer):
    blocks = []
    for version, date, items in found:
        day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(
            hour=12, tzinfo=datetime.timezone.utc)
        lines = [f"tavlin ({version}) unstable; urgency=medium", ""]
        for item in items:
            lines += textwrap.wrap(item, 76, initial_indent="  * ", subsequent_indent="    ")
        lines += ["", f" -- {maintainer}  {day.strftime('%a, %d %b %Y %H:%M:%S +0000')}"]
        blocks.append("\n".join(lines) + "\n")
    return "\n".join(blocks)


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: make-changelog.py CHANGES.md VERSION MAINTAINER OUT")
    source, version, maintainer, out = sys.argv[1:]
    found = entries(open(source, encoding="utf-8").read())
    if not found or found[0][0] != version:
        newest = found[0][0] if found else "none"
        sys.exit(f"make-changelog: the newest entry of {source} is {newest}, not version "
                 f"{version}: add a '## {version} (YYYY-MM-DD)' entry")
    for version_, _, items in found:
        if not items:
            sys.exit(f"make-changelog: version {version_} in {source} lists no change")
    with open(out, "w", encoding="utf-8") as file:
        file.write(changelog(found, maintainer))


if __name__ == "__main__":
    main()
