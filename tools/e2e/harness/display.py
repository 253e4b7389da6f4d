"""What a referee's display showed at a shot: QEMU's `screendump`, a PPM
(P6) of the VGA's output as drawn, 720 x 400 for the text modes' 9-dot
font, 320 x 200 for mode 13h, 640 x 480 for VESA mode 101h."""
import os
import re

from harness.failure import Failure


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
