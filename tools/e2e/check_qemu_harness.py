#!/usr/bin/env python3
"""Checks of the QEMU referee's own parts that need no QEMU: the monitor
client against a socket that closes, the PPM reader, the steps file's
holds, the scenarios it does not run, and the display comparison against
made-up screens. Exit code 0
when every check holds; each failure is one line."""
import os
import socket
import sys
import tempfile
import threading
import time


from tools.e2e.harness.display import Display, display_problems, read_ppm  # noqa: E402
from tools.e2e.harness.failure import Failure  # noqa: E402
from tools.e2e.harness.machine_qemu import HOLD_MS, Referee, held_script  # noqa: E402
from tools.e2e.harness.qemu_monitor import Monitor, MonitorClosed  # noqa: E402
from tools.e2e.harness.screen import DAC_BYTES, HEADER, TEXT_BUFFER, Screen  # noqa: E402

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def serve_once(path, replies):
    """A monitor that sends each reply after a command, then closes."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(1)

    def run():
        client, _ = server.accept()
        client.sendall(b"QEMU monitor\r\n(qemu) ")
        for reply in replies:
            client.recv(256)
            client.sendall(reply)
        client.close()
        server.close()
    threading.Thread(target=run, daemon=True).start()


def check_monitor(folder):
    path = os.path.join(folder, "answers.sock")
    serve_once(path, [b"\x1b[Kinfo\r\nanswer\r\n(qemu) ", b"half an answer"])
    monitor = Monitor(path, lambda: True)
    check(monitor.command("info") == "\x1b[Kinfo\r\nanswer\r\n", "monitor: answer up to the prompt")
    start = time.time()
    try:
        monitor.command("screendump X")
        check(False, "monitor: a socket closed mid-answer gave an answer")
    except MonitorClosed:
        check(time.time() - start < 2, "monitor: a closed socket took long to notice")
    monitor.close()
    try:
        Monitor(os.path.join(folder, "never.sock"), lambda: False)
        check(False, "monitor: connected to a socket that never opened")
    except MonitorClosed:
        pass


def check_ppm(folder):
    path = os.path.join(folder, "picture.ppm")
    pixels = bytes([0x0A, 0x20, 0x09, 255, 0, 7])  # starts with whitespace bytes
    with open(path, "wb") as f:
        f.write(b"P6\n2 1\n255\n" + pixels)
    picture = read_ppm(path)
    check((picture.width, picture.height, picture.rgb) == (2, 1, pixels), "ppm: pixels kept")
    with open(path, "wb") as f:
        f.write(b"P6\n2 2\n255\n" + pixels)
    try:
        read_ppm(path)
        check(False, "ppm: a short picture was read")
    except Failure:
        pass


def check_holds():
    steps = "K 3B00\nS\nW 300\nS\n"
    check(held_script(steps, {}) == f"K 3B00\nS {HOLD_MS}\nW 300\nS {HOLD_MS}\n",
          "steps: every shot held")
    check(held_script(steps, {"held_keys": "Esc"}).splitlines()[-1].startswith("W "),
          "steps: held keys get a wait after the last shot")


def check_declined():
    """QEMU's 50 rows for 43 leave the help two pages: a 43-row script
    through the help is not run there; the same at other rows, or 43 rows
    without the help, is."""
    for scenario, declined in [
        ({"machine": {"rows": 43}, "keys": "F1 shot Space shot Space shot Space Esc"}, True),
        ({"machine": {"rows": 43}, "keys": "shot Esc"}, False),
        ({"machine": {"rows": 43}, "keys": "Shift+F1 Esc"}, False),
        ({"machine": {"rows": 50}, "keys": "F1 shot Space shot Space Esc"}, False),
        ({"machine": {"rows": 25}, "keys": "F1 shot Space Space Space Esc"}, False),
    ]:
        check((Referee().declines(scenario) is not None) == declined,
              f"declines: {scenario} {'not ' if declined else ''}declined")


def text_screen(character, attribute):
    """A 25-row dump of one cell filled, the rest blank on black, with the
    standard text colours in the DAC."""
    cells = bytearray(TEXT_BUFFER)
    for i in range(0, 4000, 2):
        cells[i], cells[i + 1] = 0x20, 0x07
    cells[0], cells[1] = character, attribute
    dac = bytearray(DAC_BYTES)
    for entry in (1, 7, 63):
        dac[entry * 3:entry * 3 + 3] = {1: (0, 0, 42), 7: (42, 42, 42), 63: (63, 63, 63)}[entry]
    header = b"TVSD" + bytes([25, 0, 0, 3]) + bytes(HEADER - 8)
    return Screen(header + bytes(cells) + bytes(dac), "made up")


def display_of(cell_colours):
    """720 x 400, black but for the first cell's pixels."""
    rgb = bytearray(720 * 400 * 3)
    for y in range(16):
        for x in range(9):
            colour = cell_colours[(x + y) % len(cell_colours)]
            at = (y * 720 + x) * 3
            rgb[at:at + 3] = bytes(colour)
    return Display(720, 400, bytes(rgb), "made up")


def check_display():
    screen = text_screen(ord("A"), 0x1F)  # white on blue
    white, blue = (255, 255, 255), (0, 0, 170)
    check(display_problems(screen, display_of([white, blue]), "shot", {}, set()) == [],
          "display: a cell in its own colours")
    check(display_problems(screen, display_of([white, (170, 0, 0)]), "shot", {}, set()) != [],
          "display: a cell in a colour its attribute does not give")
    check(display_problems(screen, display_of([white, (170, 0, 0)]), "shot", {},
                           {(1, 1)}) == [], "display: a tolerated cell")
    dark = Display(720, 400, bytes(720 * 400 * 3), "dark")
    check(any("dark" in p for p in display_problems(screen, dark, "shot", {}, set())),
          "display: a dark display of a drawn screen")


def main():
    with tempfile.TemporaryDirectory(prefix="tavlin-qemu-check-") as folder:
        check_monitor(folder)
        check_ppm(folder)
    check_holds()
    check_declined()
    check_display()
    for failure in failures:
        print("FAIL " + failure)
    print(f"{'ok' if not failures else 'FAIL'}: QEMU harness checks")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
