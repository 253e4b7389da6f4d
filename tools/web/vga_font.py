"""The page's character generator: code page 437 in 8x16, 8x14 and 8x8 cells,
taken from the VGA console fonts of Debian's console-setup-linux (public
domain) by their Unicode tables. A glyph a size lacks is the 8x16 one
sampled down to its height. Written as 256 glyphs of each height, one byte a
row, tallest first."""
import glob
import gzip
import os
import re
import struct

FONT_DIR = "/usr/share/consolefonts"
HEIGHTS = (16, 14, 8)
# Code points the fonts hold under a neighbour's name.
ALIASES = {0x25BA: 0x25B6, 0x25C4: 0x25C0}
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def code_page_437():
    text = open(os.path.join(ROOT, "host", "terminal", "cp437.cpp"), encoding="utf-8").read()
    table = text[text.index("Cp437Table"):]
    return [int(value, 16) for value in re.findall(r"0x([0-9A-F]{4})", table)][:256]


def read_psf(path):
    """Answers (height, glyphs, {code point: glyph index}) of a PSF1 or PSF2 font."""
    data = gzip.open(path).read()
    table = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        if mode & 2:
            at, glyph = 4 + count * height, 0
            while at + 1 < len(data) and glyph < count:
                (value,) = struct.unpack_from("<H", data, at)
                at += 2
                if value == 0xFFFF:
                    glyph += 1
                elif value != 0xFFFE:
                    table.setdefault(value, glyph)
        return height, glyphs, table
    _, _, header, _, count, size, height, width = struct.unpack_from("<8I", data)
    if width != 8:
        raise ValueError(f"{path}: {width} pixels wide, not 8")
    glyphs = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
    for glyph, entry in enumerate(data[header + count * size:].split(b"\xff")[:count]):
        for character in entry.split(b"\xfe")[0].decode("utf-8", "replace"):
            table.setdefault(ord(character), glyph)
    return height, glyphs, table


def glyphs_of_height(height):
    """{code point: rows} over every VGA font of that height, Uni2 first."""
    files = sorted(glob.glob(os.path.join(FONT_DIR, f"*-VGA{height}.psf.gz")),
                   key=lambda path: (not os.path.basename(path).startswith("Uni2"), path))
    if not files:
        raise SystemExit(f"build-web: no VGA{height} console fonts in {FONT_DIR} "
                         "(Debian package console-setup-linux)")
    merged = {}
    for path in files:
        _, glyphs, table = read_psf(path)
        for point, index in table.items():
            merged.setdefault(point, glyphs[index])
    return merged


def build():
    points = code_page_437()
    fonts = {height: glyphs_of_height(height) for height in HEIGHTS}
    out = bytearray()
    for height in HEIGHTS:
        for code in range(256):
            point = points[code]
            rows = None
            for candidate in (point, ALIASES.get(point)):
                rows = rows or fonts[height].get(candidate)
            if rows is None:
                tall = fonts[16].get(point) or fonts[16][ALIASES.get(point, 0x3F)]
                rows = bytes(tall[row * 16 // height] for row in range(height))
            out += rows[:height]
    return bytes(out)
