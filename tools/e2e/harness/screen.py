"""The screen-dump format, read in this one place. The DOS tool SCRDUMP and
the host launcher's --dump-cells write it (dos/tools/screen_dump.h):

    16 bytes  header: "TVSD", rows, cursor column and row (0-based), video
              mode, largest free DOS block in paragraphs (2 bytes), zeros
    32768     the whole text buffer, character and attribute per cell
    768       the DAC: entries 0-255, red, green, blue, six bits each
    64000     in mode 13h only: the picture, row after row

A shot in VESA mode 101h comes with a picture dump beside it (SHOTn.PIC,
dos/tools/picture_dump.h): 640 x 480 bytes, row after row."""
import os

from tools.e2e.harness.failure import Failure

MAGIC = b"TVSD"
HEADER = 16
TEXT_BUFFER = 32768
DAC_BYTES = 768
MODE13_BYTES = 64000
TEXT_DUMP = HEADER + TEXT_BUFFER + DAC_BYTES
GRAPHIC_DUMP = TEXT_DUMP + MODE13_BYTES
PICTURE_BYTES = 640 * 480
COLUMNS = 80


class Screen:
    def __init__(self, data, origin):
        if len(data) not in (TEXT_DUMP, GRAPHIC_DUMP) or data[:4] != MAGIC:
            raise Failure(f"{origin}: not a screen dump ({len(data)} bytes)")
        self.rows, self.column, self.row, self.mode = data[4], data[5], data[6], data[7]
        self.free_paragraphs = data[8] | data[9] << 8  # the largest free DOS block
        self.cells = data[HEADER:HEADER + TEXT_BUFFER]
        self.dac = data[HEADER + TEXT_BUFFER:TEXT_DUMP]
        self.picture = data[TEXT_DUMP:]  # mode 13h
        self.vesa = None  # the VESA picture of a shot in mode 101h
        self.origin = origin

    def dac_entry(self, index):
        return tuple(self.dac[index * 3:index * 3 + 3])

    def cell(self, column, row):  # 1-based: (character, attribute)
        offset = (row - 1) * COLUMNS * 2 + (column - 1) * 2
        return self.cells[offset], self.cells[offset + 1]

    def text(self, row):
        start = (row - 1) * COLUMNS * 2
        return bytes(self.cells[start:start + COLUMNS * 2:2]).decode("cp437")


def read_screen(path, origin):
    """The dump at path; a missing or malformed one is a Failure."""
    try:
        with open(path, "rb") as f:
            return Screen(f.read(), origin)
    except FileNotFoundError:
        raise Failure(f"{origin}: no screen dump {os.path.basename(path)}")


def read_picture(path, origin):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != PICTURE_BYTES:
        raise Failure(f"{origin}: {os.path.basename(path)} is not a picture dump "
                      f"({len(data)} bytes)")
    return data


def read_shots(folder, origin):
    """SHOT1.SCR, SHOT2.SCR, ... of folder in order, each with its
    SHOTn.PIC where there is one; a gap in the numbers is a Failure."""
    names = [f for f in os.listdir(folder) if f.startswith("SHOT") and f.endswith(".SCR")
             and f[4:-4].isdigit()]
    numbers = sorted(int(f[4:-4]) for f in names)
    if numbers != list(range(1, len(numbers) + 1)):
        raise Failure(f"{origin}: shots numbered {numbers}")
    shots = []
    for n in numbers:
        shot = read_screen(os.path.join(folder, f"SHOT{n}.SCR"), origin)
        picture = os.path.join(folder, f"SHOT{n}.PIC")
        if os.path.exists(picture):
            shot.vesa = read_picture(picture, origin)
        shots.append(shot)
    return shots


def read_final(folder, origin, problems):
    """FINAL.SCR of folder, or None with the reason added to problems."""
    try:
        return read_screen(os.path.join(folder, "FINAL.SCR"), origin)
    except Failure as error:
        problems.append(str(error))
        return None
