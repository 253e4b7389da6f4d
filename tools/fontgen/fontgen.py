#!/usr/bin/env python3
"""Writes mixer/graphics/font_table.cpp: Tavlin's 8x8 font in code page 437 order.

The glyphs come from Linux console fonts in PSF format (by default
FullGreek-VGA8.psf.gz and Uni2-VGA8.psf.gz of Debian's console-setup-linux),
looked up through the fonts' Unicode tables. A few glyphs are drawn here instead: those the console
font lacks, and those whose rows the program's screens and tests rely on.

    apt-get install console-setup-linux
    tools/fontgen/fontgen.py [FONT.psf.gz ...] > mixer/graphics/font_table.cpp
    tools/fontgen/fontgen.py --check    # exit code 1 when the file is out of date
"""
import gzip
import io
import os
import struct
import sys

if __name__ == "__main__" and not __package__:  # run by its path: as the module instead
    helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib", "python-module")
    os.execv("/bin/sh", ["sh", helper, "tools.fontgen.fontgen", *sys.argv[1:]])
from tools.lib.tool_cli import parse, run  # noqa: E402

# Looked up in this order: the Greek set has the double box lines and the
# Greek letters right, the second set the accented Latin letters it lacks.
DEFAULT_FONTS = [
    "/usr/share/consolefonts/FullGreek-VGA8.psf.gz",
    "/usr/share/consolefonts/Uni2-VGA8.psf.gz",
]

# Code page 437 as Unicode: the graphic forms of 01h-1Fh and 7Fh, the rest
# from Python's codec. 00h, 20h and FFh are handled apart.
CONTROL_GLYPHS = "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
# Where the console font spells a symbol with a neighbouring code point.
ALTERNATIVES = {"►": "▶", "◄": "◀"}

# Glyphs drawn here, as rows with bit 7 the leftmost pixel.
DRAWN = {
    # Shapes the screens' captions and the tests depend on.
    0x01: [0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E],
    0x2B: [0x00, 0x30, 0x30, 0xFC, 0x30, 0x30, 0x00, 0x00],
    0x2D: [0x00, 0x00, 0x00, 0xFC, 0x00, 0x00, 0x00, 0x00],
    0x30: [0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x7C, 0x00],
    0x32: [0x78, 0xCC, 0x0C, 0x38, 0x60, 0xCC, 0xFC, 0x00],
    0x36: [0x38, 0x60, 0xC0, 0xF8, 0xCC, 0xCC, 0x78, 0x00],
    0x41: [0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0x00],
    0x42: [0xFC, 0xC6, 0xC6, 0xFC, 0xC6, 0xC6, 0xFC, 0x00],
    0x64: [0x06, 0x06, 0x7E, 0xC6, 0xC6, 0xCE, 0x76, 0x00],
    0xDB: [0xFF] * 8,
    0xFE: [0x00, 0x00, 0x3C, 0x3C, 0x3C, 0x3C, 0x00, 0x00],
    # Box lines that mix single and double strokes: the console fonts draw
    # them with one-pixel strokes that do not meet the two-pixel ones of the
    # rest of the set. Single strokes are columns 3-4 or row 4, double ones
    # columns 2-3 and 5-6 or rows 2 and 4.
    0xB5: [0x18, 0x18, 0xF8, 0x18, 0xF8, 0x18, 0x18, 0x18],
    0xB6: [0x36, 0x36, 0x36, 0x36, 0xF6, 0x36, 0x36, 0x36],
    0xB7: [0x00, 0x00, 0x00, 0x00, 0xFE, 0x36, 0x36, 0x36],
    0xB8: [0x00, 0x00, 0xF8, 0x18, 0xF8, 0x18, 0x18, 0x18],
    0xBD: [0x36, 0x36, 0x36, 0x36, 0xFE, 0x00, 0x00, 0x00],
    0xBE: [0x18, 0x18, 0xF8, 0x18, 0xF8, 0x00, 0x00, 0x00],
    0xC6: [0x18, 0x18, 0x1F, 0x18, 0x1F, 0x18, 0x18, 0x18],
    0xC7: [0x36, 0x36, 0x36, 0x36, 0x37, 0x36, 0x36, 0x36],
    0xCF: [0x18, 0x18, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00],
    0xD0: [0x36, 0x36, 0x36, 0x36, 0xFF, 0x00, 0x00, 0x00],
    0xD1: [0x00, 0x00, 0xFF, 0x00, 0xFF, 0x18, 0x18, 0x18],
    0xD2: [0x00, 0x00, 0x00, 0x00, 0xFF, 0x36, 0x36, 0x36],
    0xD3: [0x36, 0x36, 0x36, 0x36, 0x3F, 0x00, 0x00, 0x00],
    0xD4: [0x18, 0x18, 0x1F, 0x18, 0x1F, 0x00, 0x00, 0x00],
    0xD5: [0x00, 0x00, 0x1F, 0x18, 0x1F, 0x18, 0x18, 0x18],
    0xD6: [0x00, 0x00, 0x00, 0x00, 0x3F, 0x36, 0x36, 0x36],
    0xD7: [0x36, 0x36, 0x36, 0x36, 0xFF, 0x36, 0x36, 0x36],
    0xD8: [0x18, 0x18, 0xFF, 0x18, 0xFF, 0x18, 0x18, 0x18],
    # Greek letters and signs: the console fonts put other glyphs (box
    # corners, sigma for epsilon) under most of these code points.
    0xE0: [0x00, 0x00, 0x76, 0xDC, 0xCC, 0xDC, 0x76, 0x00],  # alpha
    0xE1: [0x78, 0xCC, 0xCC, 0xF8, 0xCC, 0xCC, 0xF8, 0xC0],  # sharp s, beta
    0xE2: [0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00],  # Gamma
    0xE3: [0x00, 0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x00],  # pi
    0xE4: [0xFE, 0xC6, 0x60, 0x30, 0x60, 0xC6, 0xFE, 0x00],  # Sigma
    0xE5: [0x00, 0x00, 0x7E, 0xD8, 0xD8, 0xD8, 0x70, 0x00],  # sigma
    0xE7: [0x00, 0x00, 0x7E, 0xD8, 0x18, 0x18, 0x0C, 0x00],  # tau
    0xE8: [0x7E, 0x18, 0x3C, 0x66, 0x66, 0x3C, 0x18, 0x7E],  # Phi
    0xE9: [0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0x6C, 0x38, 0x00],  # Theta
    0xEA: [0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00],  # Omega
    0xEB: [0x1C, 0x30, 0x18, 0x7C, 0xCC, 0xCC, 0x78, 0x00],  # delta
    0xEC: [0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00],  # infinity
    0xED: [0x06, 0x0C, 0x7E, 0xDB, 0xDB, 0x7E, 0x60, 0xC0],  # phi
    0xEE: [0x1C, 0x30, 0x60, 0x7C, 0x60, 0x30, 0x1C, 0x00],  # epsilon
    0xEF: [0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x00],  # intersection
    0xF0: [0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00],  # identical to
    # Signs drawn with one-pixel strokes there, or missing.
    0xF7: [0x00, 0x76, 0xDC, 0x00, 0x76, 0xDC, 0x00, 0x00],  # almost equal
    0xF4: [0x0E, 0x1B, 0x1B, 0x18, 0x18, 0x18, 0x18, 0x18],  # upper integral
    0xF5: [0x18, 0x18, 0x18, 0x18, 0x18, 0xD8, 0xD8, 0x70],  # lower integral
    0xFB: [0x0F, 0x0C, 0x0C, 0x0C, 0xEC, 0x6C, 0x3C, 0x1C],  # square root
    0xFC: [0x78, 0x6C, 0x6C, 0x6C, 0x6C, 0x00, 0x00, 0x00],  # superscript n
    0x9E: [0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7],  # peseta
    0xA9: [0x00, 0x00, 0x00, 0xFE, 0xC0, 0xC0, 0x00, 0x00],  # reversed not
    # Blanks, whatever the console font puts there.
    0x20: [0x00] * 8,
    0xFF: [0x00] * 8,
}


def macro(lines):
    """A multi-line #define laid out as clang-format lays it out."""
    return "".join(line.ljust(99) + "\\\n" for line in lines[:-1]) + lines[-1] + "\n"


MACROS = (
    macro([
        "#define FONT_ROW(r, v)",
        "    (((r) >> 7) & 1) * (v), (((r) >> 6) & 1) * (v), (((r) >> 5) & 1) * (v),",
        "        (((r) >> 4) & 1) * (v), (((r) >> 3) & 1) * (v), (((r) >> 2) & 1) * (v),",
        "        (((r) >> 1) & 1) * (v), ((r)&1) * (v)",
    ])
    + macro([
        "#define FONT_GLYPH(v, a, b, c, d, e, f, g, h)",
        "    FONT_ROW(a, v), FONT_ROW(b, v), FONT_ROW(c, v), FONT_ROW(d, v), FONT_ROW(e, v),",
        "        FONT_ROW(f, v), FONT_ROW(g, v), FONT_ROW(h, v)",
    ])
    + "\n"
)


def load_psf(path):
    """Answers the glyphs of a PSF1 font with its Unicode table, and a map from
    each code point to the glyph it heads. A glyph's first code point is what
    it was drawn for; the ones after it are stand-ins (a single box line for a
    double one, say), which this font would rather take from elsewhere."""
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    if data[:2] != b"\x36\x04" or not data[2] & 6:
        sys.exit(f"{path}: not a PSF1 font with a Unicode table")
    count, height = (512 if data[2] & 1 else 256), data[3]
    if height != 8:
        sys.exit(f"{path}: {height} rows a glyph, not 8")
    glyphs = [list(data[4 + i * height:4 + (i + 1) * height]) for i in range(count)]
    heads, pos, index, first = {}, 4 + count * height, 0, True
    while index < count and pos + 2 <= len(data):
        (code,) = struct.unpack_from("<H", data, pos)
        pos += 2
        if code == 0xFFFF:
            index, first = index + 1, True
        elif code == 0xFFFE:
            first = False
        elif first:
            heads.setdefault(code, index)
            first = False
    return glyphs, heads


def cp437_character(code):
    if code < 0x20:
        return CONTROL_GLYPHS[code]
    if code == 0x7F:
        return "⌂"
    return bytes([code]).decode("cp437")


def glyph_rows(code, fonts):
    if code == 0:
        code = 1  # glyph 0 is glyph 1's face
    if code in DRAWN:
        return DRAWN[code]
    character = cp437_character(code)
    for wanted in (character, ALTERNATIVES.get(character)):
        for glyphs, heads in fonts:
            if wanted is not None and ord(wanted) in heads:
                return glyphs[heads[ord(wanted)]]
    sys.exit(f"glyph {code:02X}h ({character}) is neither in the fonts nor drawn here")


TABLE = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                     "mixer", "graphics", "font_table.cpp")


def main():
    values, paths = parse(sys.argv[1:], {"check": None}, __doc__, keep_others=True)
    text = font_table(paths or DEFAULT_FONTS)
    if "check" not in values:
        sys.stdout.write(text)
        return 0
    with open(TABLE, encoding="utf-8") as f:
        if f.read() == text:
            return 0
    sys.stderr.write("fontgen: mixer/graphics/font_table.cpp is out of date: "
                     "run tools/fontgen/fontgen.py > mixer/graphics/font_table.cpp\n")
    return 1


def font_table(paths):
    fonts = [load_psf(path) for path in paths]
    rows = [glyph_rows(code, fonts) for code in range(256)]
    names = " and ".join(path.rsplit("/", 1)[-1] for path in paths)
    out = io.StringIO()
    out.write("// Generated by tools/fontgen/fontgen.py from " + names + ";\n")
    out.write("// edit the generator, not this file. One glyph a line, rows top first, bit 7\n")
    out.write("// the leftmost pixel.\n")
    out.write('#include "mixer/graphics/font_table.h"\n\n')
    out.write("// One pixel a byte: 0 leaves the screen alone, any other value draws.\n")
    out.write(MACROS)
    out.write("const uint8_t FontTable[FontTableBytes] = {\n")
    entries = []
    for code in range(256):
        # Glyph 0 is glyph 1's face stored with 0Fh.
        value = "0x0F" if code == 0 else "1"
        hexes = ", ".join(f"0x{r:02X}" for r in rows[code])
        entries.append(f"    FONT_GLYPH({value}, {hexes}),")
    width = max(len(entry) for entry in entries)
    for code, entry in enumerate(entries):
        out.write(f"{entry.ljust(width)} // {code:02X}h\n")
    out.write("};\n\n#undef FONT_GLYPH\n#undef FONT_ROW\n")
    return out.getvalue()


if __name__ == "__main__":
    run("fontgen", main)
