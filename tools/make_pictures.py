#!/usr/bin/env python3
"""Makes the README's pictures, docs/pictures/*.png, from real runs of the
host launchers:

    mixer.png         the interactive mixer          (text screen)
    cd-player.png     the mixer playing the CD       (text screen)
    oscilloscope.png  F7, the oscilloscope           (the launcher's PNG shot)
    db-meter.png      Shift+F7, the dB meter         (the launcher's PNG shot)
    demo.png          the demo's spiral              (the launcher's PNG shot)

A text screen is the run's cell dump (--dump-cells) drawn 9x16 a cell, as a
VGA draws it, with the 8x16 console fonts Uni2-VGA16 and FullGreek-VGA16
of Debian's console-setup-linux package (public domain; two arrows drawn
here) and the colours of the run's
DAC. Every run starts from power-on defaults (--state=none), so the pictures
are made again the same from the same code.

    tools/make-pictures [--tavlin FILE] [--demo FILE] [--out DIR]

Without --tavlin and --demo it builds them in build/run, as tools/run-tavlin
does.
"""
import gzip
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from tools.lib.tool_cli import Parser, run as run_tool, write_whole  # noqa: E402

# Debian's console-setup-linux: the VGA-style 8x16 fonts, first one first.
FONTS = ["/usr/share/consolefonts/Uni2-VGA16.psf.gz",
         "/usr/share/consolefonts/FullGreek-VGA16.psf.gz"]
# The two arrows neither font has, drawn here: a triangle of rows 2 to 12.
DRAWN = {"►": bytes([0, 0] + [(0xFF00 >> n) & 0xFF for n in (1, 2, 3, 4, 5, 7, 5, 4, 3, 2, 1)]
                    + [0, 0, 0]),
         "◄": bytes([0, 0] + [(0xFF >> (8 - n)) for n in (1, 2, 3, 4, 5, 7, 5, 4, 3, 2, 1)]
                    + [0, 0, 0])}
COLUMNS = 80
CELL_WIDTH, CELL_HEIGHT = 9, 16
# The screen dump (the launcher's --dump-cells): header, text buffer, DAC.
DUMP_HEADER, DUMP_TEXT = 16, 32768
# The attribute controller's default palette: text colour -> DAC entry.
TEXT_DAC = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63]

# name, program, keys, DOS parameters; a text screen or a graphic shot.
PICTURES = [
    ("mixer", "tavlin", "F4 wait:1500 shot Esc", ["/v:13", "/l:11", "/i"], "text"),
    ("cd-player", "tavlin", "wait:500 P F3 wait:6000 shot Esc", ["/c:12", "/i"], "text"),
    ("oscilloscope", "tavlin", "F4 F7 wait:1500 shot Esc Esc", ["/l:12", "/i"], "graphic"),
    ("db-meter", "tavlin", "F4 Shift+F7 wait:1500 shot Esc Esc", ["/l:12", "/i"], "graphic"),
    ("demo", "demo", "wait:15000 shot Esc", [], "graphic"),
]


def fail(message):
    sys.exit("make-pictures: " + message)


def read_font(path):
    """{character: 16 rows of 8 bits} from a PSF1 or PSF2 font with a
    Unicode table."""
    try:
        data = gzip.open(path).read()
    except OSError as error:
        fail(f"cannot read the font {path} ({error}); it comes with Debian's "
             "console-setup-linux")
    if data[:2] == b"\x36\x04":
        count = 512 if data[2] & 1 else 256
        size, offset = data[3], 4
        table = data[offset + count * size:]
        glyphs, index, sequence_code = {}, 0, False
        for (code,) in struct.iter_unpack("<H", table[:len(table) // 2 * 2]):
            if code == 0xFFFF:
                index, sequence_code = index + 1, False
            elif code == 0xFFFE:
                sequence_code = True
            elif not sequence_code:
                glyphs.setdefault(chr(code), data[offset + index * size:offset + (index + 1) * size])
        return glyphs
    if data[:4] == b"\x72\xb5\x4a\x86":
        offset, flags, count, size, height, width = struct.unpack("<6I", data[8:32])
        if width != 8 or height != 16:
            fail(f"{path} is {width}x{height}, not 8x16")
        glyphs = {}
        table = data[offset + count * size:]
        index, position = 0, 0
        while index < count and position < len(table):
            end = table.index(b"\xff", position)
            for character in table[position:end].split(b"\xfe")[0].decode("utf-8", "replace"):
                glyphs.setdefault(character, data[offset + index * size:offset + (index + 1) * size])
            index, position = index + 1, end + 1
        return glyphs
    fail(f"{path} is not a PSF font")


def glyph_rows(glyphs, byte):
    character = bytes([byte]).decode("cp437") if byte >= 32 or byte == 0 else None
    if byte == 0:
        character = " "
    if character is None:
        # Control codes show CP437's symbols on a VGA.
        character = "\0☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"[byte]
    return glyphs.get(character) or glyphs.get("?")


def render_text(dump, glyphs):
    """RGB rows of a text screen dump, drawn as a VGA does: 9 dots a cell,
    the ninth repeating the eighth for the line-drawing characters."""
    rows = dump[4]
    if dump[:4] != b"TVSD" or not 1 <= rows <= 50:
        fail("not a screen dump")
    dac = dump[DUMP_HEADER + DUMP_TEXT:DUMP_HEADER + DUMP_TEXT + 768]
    colours = []
    for entry in TEXT_DAC:
        colours.append(bytes(dac[entry * 3 + i] * 255 // 63 for i in range(3)))
    lines = []
    for row in range(rows):
        cells = [dump[DUMP_HEADER + (row * COLUMNS + column) * 2:][:2] for column in range(COLUMNS)]
        for y in range(CELL_HEIGHT):
            line = bytearray()
            for character, attribute in cells:
                bits = glyph_rows(glyphs, character)[y]
                # Blink is off on the mixer's screens: bit 7 is a bright background.
                fore, back = colours[attribute & 15], colours[attribute >> 4]
                for x in range(8):
                    line += fore if bits & (0x80 >> x) else back
                ninth = 0xC0 <= character <= 0xDF and bits & 1
                line += fore if ninth else back
            lines.append(bytes(line))
    return COLUMNS * CELL_WIDTH, lines


def write_png(path, width, lines):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + line for line in lines)
    header = struct.pack(">IIBBBBB", width, len(lines), 8, 2, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    write_whole(path, data)


def build_programs():
    build = os.path.join(ROOT, "build", "run")
    if not os.path.isfile(os.path.join(build, "build.ninja")):
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DBUILD_TESTING=OFF",
                        "-DTAVLIN_DOS=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "tavlin", "demo"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "tavlin"), os.path.join(build, "demo")


def run_picture(program, keys, parameters, kind, work):
    """The run's one shot: a screen dump's path, or the PNG the launcher wrote."""
    # The clock of before: the oscilloscope's colours and greeting come from
    # the random seed, and the pictures should change only with the program.
    command = [program, "--state=none", "--audio=none", "--clock=12:00:00", "--keys=" + keys]
    if kind == "text":
        command.append("--dump-cells=" + os.path.join(work, "end.scr"))
    else:
        command.append("--shot-dir=" + work)
    run = subprocess.run(command + parameters, capture_output=True, cwd=work, timeout=120)
    shot = os.path.join(work, "SHOT1.SCR" if kind == "text" else "shot-001.png")
    if run.returncode != 0 or not os.path.isfile(shot):
        fail(f"{' '.join(command)} ended with {run.returncode} and no shot: "
             f"{run.stderr.decode(errors='replace').strip()[-300:]}")
    return shot


def main():
    parser = Parser(description=__doc__)
    parser.add_argument("--tavlin", help="the tavlin launcher (default: built in build/run)")
    parser.add_argument("--demo", help="the demo launcher (default: built in build/run)")
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "pictures"))
    args = parser.parse_args()
    glyphs = dict(DRAWN)
    for font in reversed(FONTS):
        glyphs.update(read_font(font))
    tavlin, demo = args.tavlin, args.demo
    if tavlin is None or demo is None:
        built = build_programs()
        tavlin, demo = tavlin or built[0], demo or built[1]
    programs = {"tavlin": os.path.abspath(tavlin), "demo": os.path.abspath(demo)}
    os.makedirs(args.out, exist_ok=True)
    for name, program, keys, parameters, kind in PICTURES:
        with tempfile.TemporaryDirectory() as work:
            shot = run_picture(programs[program], keys, parameters, kind, work)
            path = os.path.join(args.out, name + ".png")
            if kind == "text":
                width, lines = render_text(open(shot, "rb").read(), glyphs)
                write_png(path, width, lines)
            else:
                with open(shot, "rb") as source:
                    write_whole(path, source.read())
        print(path)


if __name__ == "__main__":
    run_tool("make-pictures", main)
