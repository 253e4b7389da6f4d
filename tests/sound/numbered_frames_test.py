#!/usr/bin/env python3
"""The referee of the gap tests, on recordings made here: numbered frames
with a gap the sink played, silence in place of frames (what a monitor
keeps of a rewound underrun), frames dropped, and gaps close together.

  numbered_frames_test.py
"""

import array
import os
import sys
import tempfile
import wave

from tests.sound import numbered_frames as nf

RATE = nf.RATE


def frames(first, count):
    out = array.array("h")
    for k in range(first, first + count):
        out.extend((1000 + k % nf.BASE, -1000 - k // nf.BASE))
    return out


def zeros(count):
    return array.array("h", bytes(4 * count))


def recording(folder, pieces):
    """A WAV of the pieces, a second of silence before and after."""
    path = os.path.join(folder, "heard.wav")
    data = zeros(RATE)
    for piece in pieces:
        data.extend(piece)
    data.extend(zeros(RATE))
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())
    return path


# Each case: the recording's pieces after one second of silence, and the
# gaps expected: (frame of the recording, frames moved, frames at zero).
# The disc's frames cross a block of 30000 at 29990 and 60000.
CASES = {
    "in order across blocks": ([frames(29000, 40000)], []),
    "a gap the sink played": ([frames(0, 20000), zeros(100), frames(20000, 20000)],
                              [(20000, 100, 100)]),
    "silence the sink replaced": ([frames(0, 20000), zeros(50), frames(20050, 20000)],
                                  [(20000, 0, 50)]),
    "part replaced, part played": ([frames(0, 20000), zeros(80), frames(20030, 20000)],
                                   [(20000, 50, 80)]),
    "frames dropped": ([frames(0, 20000), frames(20030, 20000)], [(20000, -30, 0)]),
    "two gaps less than 1 ms apart are one": (
        [frames(0, 20000), zeros(20), frames(20000, 30), zeros(20), frames(20030, 20000)],
        [(20000, 40, 40)]),
    "two gaps 2 ms apart are two": (
        [frames(0, 20000), zeros(20), frames(20000, 88), zeros(20), frames(20088, 20000)],
        [(20000, 20, 20), (20108, 20, 20)]),
    "a gap across a block": ([frames(0, 29995), zeros(10), frames(29995, 20000)],
                             [(29995, 10, 10)]),
}


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for name, (pieces, expected) in CASES.items():
            seconds, found = nf.gaps(recording(folder, pieces))
            length = sum(len(p) for p in pieces) // 2
            ms = 1000 / RATE
            want = [((RATE + at) / RATE, moved * ms, silent * ms) for at, moved, silent in expected]
            close = seconds is not None and abs(seconds - length / RATE) < 0.05 and len(
                found) == len(want) and all(abs(a - b) < 1e-9 for f, w in zip(found, want)
                                            for a, b in zip(f, w))
            print("%s: %s s, %s" % (name, seconds, found))
            if not close:
                failures.append("%s: found %s over %s s, expected %s over %.3f s" % (
                    name, found, seconds, want, length / RATE))
        seconds, found = nf.gaps(recording(folder, [zeros(RATE)]))
        if seconds is not None or found:
            failures.append("a silent recording gave %s, %s" % (seconds, found))
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
