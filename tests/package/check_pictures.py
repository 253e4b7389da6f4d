#!/usr/bin/env python3
"""tools/make-pictures makes the README's five pictures again from real
runs: each a PNG of the size its screen has (720x400 for a text screen
drawn 9x16 a cell, 320x200 for mode 13h, 640x480 for the demo), not of one
colour (a run that drew nothing gives one), and the
README shows each of them."""
import argparse
import os
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIZES = {"mixer": (720, 400), "cd-player": (720, 400), "oscilloscope": (320, 200),
         "db-meter": (320, 200), "demo": (640, 480)}


def png_rows(path):
    """Width, height and the number of different (filtered) rows of a PNG:
    a picture of one colour has one or two."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"FAIL: {path} is not a PNG")
    position, chunks = 8, {}
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[position + 8:position + 8 + length]
        position += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    raw = zlib.decompress(chunks[b"IDAT"])
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    stride = 1 + width * channels * depth // 8
    return width, height, len({raw[i:i + stride] for i in range(0, len(raw), stride)})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavlin", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    made = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make-pictures"),
                           "--tavlin", args.tavlin, "--demo", args.demo, "--out", args.work],
                          capture_output=True, text=True)
    if made.returncode != 0:
        sys.exit(f"FAIL: make-pictures: {made.stderr.strip()}")
    readme = open(os.path.join(ROOT, "README.md"), encoding="utf-8").read()
    failures = []
    for name, size in SIZES.items():
        path = os.path.join(args.work, name + ".png")
        if not os.path.isfile(path):
            failures.append(f"no {name}.png")
            continue
        width, height, rows = png_rows(path)
        print(f"{name}.png: {width}x{height}, {rows} different rows")
        if (width, height) != size:
            failures.append(f"{name}.png is {width}x{height}, not {size}")
        if rows < 20:
            failures.append(f"{name}.png is nearly one colour ({rows} different rows)")
        if f"docs/pictures/{name}.png" not in readme:
            failures.append(f"README.md does not show docs/pictures/{name}.png")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("the five pictures are made again from real runs")


if __name__ == "__main__":
    main()
