"""A disc whose every frame carries its own number, and what a sink played
of it.

At full level (the CD and the master at 15) tavlin passes the disc's
samples through unchanged, so each frame of a recording of the sink says
which frame of the disc it is. A gap the sink played puts every frame
after it that much later in the recording (a frame's place less its
number grows by the gap); frames dropped put them earlier. Silence in the
recording that moves nothing was not played by the sink: a sink's monitor
passes on what the sink renders before the sink's rewind can take it back
(PulseAudio's recording streams hold back only as much as the sink's
latency at the moment the sink renders, and a null sink renders when it
has none left), then drops as many of the frames the sink renders again
in its place, so the recording keeps silence the sink replaced."""

import array
import os
import wave

RATE = 44100
BASE = 30000  # left 1000 + frame % BASE, right -1000 - frame // BASE: never 0
RUN = 441  # a run of frames in order this long (10 ms) is the play, not a fade
ONE_GAP = 44  # frames in order (1 ms) that end a gap
HEARD_MS = 0.2  # what --audio-stats can measure of a gap in the server's play


def write_disc(folder, seconds):
    """A one-track CUE/BIN of numbered frames; answers the sheet's path."""
    frames = RATE * seconds  # a whole number of sectors (588 frames)
    left = array.array("h", range(1000, 1000 + BASE))
    with open(os.path.join(folder, "numbered.bin"), "wb") as f:
        for block in range((frames + BASE - 1) // BASE):
            n = min(BASE, frames - block * BASE)
            out = array.array("h", bytes(4 * n))
            out[0::2] = left[:n]
            out[1::2] = array.array("h", [-1000 - block]) * n
            out.tofile(f)
    cue = os.path.join(folder, "numbered.cue")
    with open(cue, "w") as f:
        f.write('FILE "numbered.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n')
    return cue


def number(samples, i):
    """The disc's frame at the recording's frame i, or None."""
    left, right = samples[2 * i], samples[2 * i + 1]
    if 1000 <= left < 1000 + BASE and right <= -1000:
        return (-1000 - right) * BASE + left - 1000
    return None


def in_order(samples, i, n):
    """Whether frames i to i + n of the recording are the disc's in order."""
    k = number(samples, i)
    if k is None or i + n > len(samples) // 2:
        return False
    if k % BASE + n <= BASE:
        expected = array.array("h", bytes(4 * n))
        expected[0::2] = array.array("h", range(1000 + k % BASE, 1000 + k % BASE + n))
        expected[1::2] = array.array("h", [-1000 - k // BASE]) * n
        return samples[2 * i:2 * (i + n)] == expected
    return all(number(samples, i + d) == k + d for d in range(n))


def read(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 2 or w.getsampwidth() != 2:
            raise RuntimeError(path + ": not 16-bit stereo")
        return array.array("h", w.readframes(w.getnframes()))


def play_span(samples):
    """The first and last frame of the play in order (its fades left out),
    or None."""
    frames = len(samples) // 2
    first = next((i for i in range(0, frames - RUN) if in_order(samples, i, RUN)), None)
    if first is None:
        return None
    last = next(i for i in range(frames - RUN, first - 1, -1) if in_order(samples, i, RUN))
    return first, last + RUN


def breaks(samples, first, last):
    """(frame, frames moved, frames at zero, frames out of order) of each
    place between first and last where the disc's frames stop following."""
    found, i, offset = [], first, first - number(samples, first)
    while i < last:
        if in_order(samples, i, min(RUN, last - i)) and number(samples, i) == i - offset:
            i += min(RUN, last - i)
            continue
        if number(samples, i) == i - offset:
            i += 1
            continue
        j = i
        # A gap ends where sound in order lasts ONE_GAP: less between two
        # gaps is one, as a listener hears them.
        while j < last and not in_order(samples, j, min(ONE_GAP, last - j)):
            j += 1
        zeros = sum(1 for n in range(i, j) if samples[2 * n] == 0 and samples[2 * n + 1] == 0)
        moved = (j - number(samples, j)) - offset if j < last else 0
        found.append((i, moved, zeros, j - i))
        offset += moved
        i = j
    return found


def gaps(path, skip=0.0):
    """What the sink played of a recording of the numbered disc: the
    seconds of play found, and each gap (its second in the recording, the
    milliseconds the frames after it moved: the silence the sink played, or
    less than zero for frames dropped, and the milliseconds of silence the
    recording holds there), from skip seconds into the play on. None and []
    for a recording without the play."""
    samples = read(path)
    span = play_span(samples)
    if span is None:
        return None, []
    start = span[0] + int(skip * RATE)
    start = next((i for i in range(start, span[1] - RUN) if in_order(samples, i, RUN)), span[1])
    span = (start, span[1])
    ms = 1000 / RATE
    return ((span[1] - span[0]) / RATE,
            [(at / RATE, moved * ms, zeros * ms) for at, moved, zeros, _ in breaks(samples, *span)])


def played(found, least_ms):
    """The gaps the sink played of least_ms or more (frames dropped too)."""
    return [gap for gap in found if abs(gap[1]) >= least_ms]


def summary(found):
    """One line: the gaps the sink played against the recording's silences."""
    heard = played(found, HEARD_MS)
    silent = [gap for gap in found if gap[2] > 0]
    return ("the sink played %d gaps (%.1f ms; %d more under %.1f ms), the recording holds %d "
            "silences (%.1f ms), %d of them not played" % (
                len(heard), sum(abs(g[1]) for g in heard), len(played(found, 1000 / RATE)) -
                len(heard), HEARD_MS, len(silent), sum(g[2] for g in silent),
                sum(1 for g in silent if abs(g[1]) < HEARD_MS)))


def lines(found):
    """One line a gap: what the sink played there and what the recording holds."""
    return ["  at %.3f s: the sink played %.2f ms of silence%s; the recording holds %.2f ms" % (
        at, moved, " (frames dropped)" if moved < 0 else "", silent) for at, moved, silent in found]
