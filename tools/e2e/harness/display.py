"""What a referee's display showed at a shot: QEMU's `screendump`, a PPM
(P6) of the VGA's output as drawn, 720 x 400 for the text modes' 9-dot
font, 320 x 200 for mode 13h, 640 x 480 for VESA mode 101h."""
import os
import re

from tools.e2e.harness.differences import in_live_area
from tools.e2e.harness.failure import Failure


class Display:
    def __init__(self, width, height, rgb, origin):
        self.width, self.height, self.rgb, self.origin = width, height, rgb, origin

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def blank(self):
        """The screen is dark: nothing at all is drawn (the sequencer's
        screen-off bit, or a picture of black only)."""
        return not any(self.rgb)

    def colours(self):
        return {tuple(self.rgb[i:i + 3]) for i in range(0, len(self.rgb), 3)}


def read_ppm(path):
    origin = os.path.basename(path)
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        raise Failure(f"QEMU: no display capture {origin}")
    # One whitespace byte ends the header; the pixels may start with any byte.
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
    if not header:
        raise Failure(f"QEMU: {origin} is not a PPM picture")
    width, height = int(header.group(1)), int(header.group(2))
    rgb = data[header.end():]
    if len(rgb) != width * height * 3:
        raise Failure(f"QEMU: {origin} holds {len(rgb)} bytes for {width} x {height}")
    return Display(width, height, rgb, origin)


# The attribute controller's palette as the BIOS sets it for the colour text
# modes: attribute colour 0-15 -> DAC entry.
TEXT_PALETTE = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63]
COLOUR_SLACK = 4  # QEMU widens 6-bit DAC components to 8 bits its own way
TEXT_COLUMNS = 80


def rgb_of(screen, entry):
    return tuple(c * 255 // 63 for c in screen.dac_entry(entry))


def near(shown, wanted):
    return all(abs(a - b) <= COLOUR_SLACK for a, b in zip(shown, wanted))


def cell_colours(screen, column, row):
    """The colours a text cell may show: its foreground (the glyph, the
    cursor) and its background with attribute bit 7 as blink or as
    intensity."""
    attribute = screen.cell(column, row)[1]
    return [rgb_of(screen, TEXT_PALETTE[attribute & 0x0F]),
            rgb_of(screen, TEXT_PALETTE[attribute >> 4 & 0x07]),
            rgb_of(screen, TEXT_PALETTE[attribute >> 4])]


def block_colours(display, x0, y0, width, height):
    colours = set()
    for y in range(y0, y0 + height):
        line = display.rgb[(y * display.width + x0) * 3:(y * display.width + x0 + width) * 3]
        colours.update(tuple(line[i:i + 3]) for i in range(0, len(line), 3))
    return colours


def text_problems(screen, display, what, skip):
    if display.width not in (TEXT_COLUMNS * 8, TEXT_COLUMNS * 9) or display.height < screen.rows:
        return [f"{what}: QEMU displays {display.width} x {display.height} for a text mode"]
    width, height = display.width // TEXT_COLUMNS, display.height // screen.rows
    wrong = []
    for row in range(1, screen.rows + 1):
        for column in range(1, TEXT_COLUMNS + 1):
            if (column, row) in skip:
                continue
            allowed = cell_colours(screen, column, row)
            shown = block_colours(display, (column - 1) * width, (row - 1) * height, width, height)
            if any(not any(near(c, a) for a in allowed) for c in shown):
                wrong.append((column, row, sorted(shown)[:3]))
    if not wrong:
        return []
    lines = [f"{what}: {len(wrong)} cells displayed in colours their attribute and the DAC "
             f"do not give"]
    lines += [f"  ({c},{r}) shows {shown}" for c, r, shown in wrong[:8]]
    return ["\n".join(lines)]


def picture_problems(screen, display, what, live, flowing):
    """Mode 13h: QEMU shows 320 x 200 doubled to 640 x 400. Pixels in the
    live areas and pixels of the flowing DAC entries are left out."""
    if (display.width, display.height) not in ((320, 200), (640, 400)):
        return [f"{what}: QEMU displays {display.width} x {display.height} for mode 13h"]
    step = display.width // 320
    wrong = []
    for y in range(200):
        for x in range(320):
            entry = screen.picture[320 * y + x]
            shown = display.pixel(x * step, y * step)
            if in_live_area(live, x, y, lambda colours: entry in colours and any(
                    near(shown, rgb_of(screen, c)) for c in colours)):
                continue
            if any(a <= entry <= b for a, b in flowing):
                continue
            wanted = rgb_of(screen, entry)
            if not near(shown, wanted):
                wrong.append((x, y))
    if not wrong:
        return []
    return [f"{what}: {len(wrong)} pixels displayed otherwise than the picture and the DAC "
            f"give, first at {wrong[:4]}"]


def vesa_problems(screen, display, what):
    """VESA mode 101h: the 640 x 480 picture through the DAC."""
    if (display.width, display.height) != (640, 480):
        return [f"{what}: QEMU displays {display.width} x {display.height} for VESA mode 101h"]
    colours = [rgb_of(screen, i) for i in range(256)]
    wrong = [i for i in range(640 * 480)
             if not near(display.rgb[i * 3:i * 3 + 3], colours[screen.vesa[i]])]
    if not wrong:
        return []
    return [f"{what}: {len(wrong)} pixels displayed otherwise than the VESA picture and the "
            f"DAC give, first at {[(i % 640, i // 640) for i in wrong[:4]]}"]


def display_problems(screen, display, what, scenario, skip):
    """What the referee's display showed against the host's screen (cells
    and DAC): each text cell in its attribute's colours through the DAC,
    mode 13h and VESA mode 101h pixel by pixel; a screen the host shows that is displayed dark
    everywhere is blanked."""
    if screen.mode == 0x13 and len(screen.picture):
        return picture_problems(screen, display, what, scenario.get("live", []),
                                scenario.get("flowing", []))
    if screen.vesa is not None:
        return vesa_problems(screen, display, what)
    if screen.mode not in (0x02, 0x03):
        return []
    if display.blank() and any(rgb_of(screen, TEXT_PALETTE[screen.cell(c, r)[1] >> 4 & 7])
                               != (0, 0, 0) or screen.cell(c, r)[0] not in (0, 32)
                               for r in range(1, screen.rows + 1) for c in (1, 40, 80)):
        return [f"{what}: QEMU's display is dark (screen off), the host's screen is not"]
    return text_problems(screen, display, what, skip)
