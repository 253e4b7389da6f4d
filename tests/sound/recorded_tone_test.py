#!/usr/bin/env python3
"""What a listener hears of tones, measured in tavlin's own recording
(--audio=FILE.wav, program time, no server): line in from WAV files of any
rate at full quality, and the CD's cuts crossing over without a dip.

  recorded_tone_test.py --tavlin BINARY CASE
"""

import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 44100


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def tavlin(binary, args, timeout=120):
    env = dict(os.environ, NO_COLOR="",
               LSAN_OPTIONS="print_suppressions=0:suppressions=" + os.path.join(HERE, "lsan.supp"))
    run = subprocess.run([binary, "--state=none", *args], env=env, capture_output=True,
                         text=True, timeout=timeout)
    check(run.returncode == 0, "tavlin failed (%d): %s" % (run.returncode, run.stderr))
    return run


def read_stereo(path):
    with wave.open(path, "rb") as w:
        check(w.getsampwidth() == 2 and w.getnchannels() == 2 and w.getframerate() == RATE,
              path + ": not 44.1 kHz 16-bit stereo")
        data = w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    return list(samples[0::2]), list(samples[1::2])


def sine_fit(samples, hz, rate):
    """SINAD of a tone: the least-squares fit of a sine at hz (with an
    offset) against what is left over, in dB, and the fit's amplitude."""
    n = len(samples)
    w = 2 * math.pi * hz / rate
    s = [math.sin(w * i) for i in range(n)]
    c = [math.cos(w * i) for i in range(n)]
    # Normal equations for a*s + b*c + d.
    ss_, cc, sc = sum(x * x for x in s), sum(x * x for x in c), sum(a * b for a, b in zip(s, c))
    s1, c1 = sum(s), sum(c)
    ys, yc, y1 = (sum(a * b for a, b in zip(samples, s)), sum(a * b for a, b in zip(samples, c)),
                  sum(samples))
    m = [[ss_, sc, s1, ys], [sc, cc, c1, yc], [s1, c1, n, y1]]
    for col in range(3):
        pivot = max(range(col, 3), key=lambda r: abs(m[r][col]))
        m[col], m[pivot] = m[pivot], m[col]
        for r in range(3):
            if r != col:
                f = m[r][col] / m[col][col]
                m[r] = [x - f * y for x, y in zip(m[r], m[col])]
    a, b, d = (m[r][3] / m[r][r] for r in range(3))
    residual = sum((y - a * si - b * ci - d) ** 2 for y, si, ci in zip(samples, s, c))
    signal = (a * a + b * b) / 2 * n
    return 10 * math.log10(signal / max(residual, 1e-9)), math.hypot(a, b)


def write_wav(path, rate, bits, seconds, hz, amplitude):
    """A mono tone at a rate and resolution; amplitude of full scale."""
    frames = int(rate * seconds)
    if bits == 8:
        data = bytes(int(round(128 + 127 * amplitude * math.sin(2 * math.pi * hz * n / rate)))
                     for n in range(frames))
    else:
        data = struct.pack("<%dh" % frames, *(
            int(round(32767 * amplitude * math.sin(2 * math.pi * hz * n / rate)))
            for n in range(frames)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        w.writeframes(data)


# A file's 8 bits bound what any resampler can give: about 6 dB a bit.
LINE_IN_CASES = [(8000, 16, 70), (22050, 16, 70), (32000, 16, 70), (48000, 16, 70),
                 (96000, 16, 70), (8000, 8, 40), (22050, 8, 40), (48000, 8, 40)]


def line_in_sinad(binary, folder, rate, bits):
    """SINAD (dB) and amplitude of a 1 kHz tone at half of full scale from a
    mono WAV of that rate and resolution on line in, in tavlin's recording."""
    source = os.path.join(folder, "tone%d_%d.wav" % (rate, bits))
    out = os.path.join(folder, "heard%d_%d.wav" % (rate, bits))
    write_wav(source, rate, bits, 1.0, 1000, 0.5)
    tavlin(binary, ["--input=" + source, "--audio=" + out, "--keys=wait:1500 Esc",
                    "/v:15", "/c:0", "/l:15", "/m:0", "/i"])
    left, right = read_stereo(out)
    check(len(left) > RATE, "%s: only %d frames recorded" % (out, len(left)))
    check(right == left, "%d Hz %d-bit: a mono file differs between the sides" % (rate, bits))
    return sine_fit(left[RATE // 2: RATE // 2 + 8820], 1000, RATE)


def line_in_rates_at_full_quality(binary, folder):
    """A 1 kHz tone in a WAV of each rate and resolution, on line in at
    full level: heard at 1 kHz with nothing else but the file's own noise."""
    failures = []
    for rate, bits, least in LINE_IN_CASES:
        sinad, amplitude = line_in_sinad(binary, folder, rate, bits)
        print("%5d Hz %2d-bit: SINAD %.1f dB (at least %d), amplitude %.0f" %
              (rate, bits, sinad, least, amplitude))
        if sinad < least or abs(amplitude - 16383) > 300:
            failures.append("%d Hz %d-bit" % (rate, bits))
    check(not failures, "not at full quality: " + ", ".join(failures))


TRACKS = ((1000, 4), (500, 70), (2000, 10))  # pitch, seconds


def write_three_track_disc(folder):
    """Three tracks of tones of different pitch at amplitude 16000, so
    each cut below lands on another pitch; answers the sheet's path."""
    cue, at = ['FILE "three.bin" BINARY'], 0
    with open(os.path.join(folder, "three.bin"), "wb") as f:
        for track, (hz, seconds) in enumerate(TRACKS):
            # 441 frames hold a whole number of periods of each tone.
            block = b"".join(struct.pack("<hh", v, v) for v in (
                int(round(16000 * math.sin(2 * math.pi * hz * n / RATE))) for n in range(441)))
            f.write(block * (seconds * RATE // 441))
            cue += ["  TRACK %02d AUDIO" % (track + 1),
                    "    INDEX 01 %02d:%02d:00" % (at // 60, at % 60)]
            at += seconds
    path = os.path.join(folder, "three.cue")
    with open(path, "w") as f:
        f.write("\n".join(cue) + "\n")
    return path


# Each key that moves the play, how the run leads up to it, where (seconds
# into the sound) the pitch before it is taken, and the pitches before and
# after; each run ends a second after its cut.
CUT_CASES = [
    (".", "P wait:1500 . wait:1000 Esc", 0.5, 1000, 500),
    (",", "Alt+P wait:1500 , wait:1000 Esc", 0.5, 500, 1000),
    (")", "P wait:1500 ) wait:1000 Esc", 0.5, 1000, 500),
    ("Ctrl+Right", "P wait:1500 Ctrl+Right wait:1000 Esc", 0.5, 1000, 500),
    ("Ctrl+Left", "Alt+P wait:1500 Ctrl+Left wait:1000 Esc", 0.5, 500, 1000),
    ("A-B", "P wait:1000 Ctrl+A . wait:1500 Ctrl+B Backspace wait:1000 Esc", 1.6, 500, 1000),
    ("Alt+P", "P wait:1500 Alt+P wait:1000 Esc", 0.5, 1000, 500),
]


def windows_rms(samples, width):
    """RMS of windows of width samples, a quarter window apart."""
    out = []
    for start in range(0, len(samples) - width + 1, width // 4):
        part = samples[start:start + width]
        out.append((math.sqrt(sum(v * v for v in part) / width), start))
    return out


def pitch(samples):
    return sum(1 for a, b in zip(samples, samples[1:]) if a < 0 <= b) * RATE / len(samples)


def cut_dips(binary, folder):
    """For each cut key: its name, the lowest 1 ms window (a fraction of the
    tone's level) and the longest run of digital silence, after checking
    that the key moved the play from one pitch to the other."""
    cue = write_three_track_disc(folder)
    steady = 16000 / math.sqrt(2)
    dips = []
    for name, keys, before_at, hz_before, hz_after in CUT_CASES:
        out = os.path.join(folder, "cut.wav")
        run = tavlin(binary, ["--cd-image=" + cue, "--audio=" + out, "--keys=" + keys,
                              "/c:15", "/v:15", "/i"])
        left, _ = read_stereo(out)
        loud = [i for i, v in enumerate(left) if abs(v) > 1000]
        check(loud, name + ": the recording is silent: " + run.stderr)
        first, last = loud[0] + RATE // 10, loud[-1] - RATE // 10
        start = loud[0] + int(before_at * RATE)
        before, after = pitch(left[start:start + RATE // 5]), pitch(left[last - RATE // 2:last])
        check(abs(before - hz_before) < 30 and abs(after - hz_after) < 30,
              "%s did not move the play from %d to %d Hz: %.0f, then %.0f Hz"
              % (name, hz_before, hz_after, before, after))
        lowest, at = min(windows_rms(left[first:last], RATE // 1000))
        zeros = longest = 0
        for v in left[first:last]:
            zeros = zeros + 1 if v == 0 else 0
            longest = max(longest, zeros)
        print("%-10s %4.0f -> %4.0f Hz; lowest 1 ms window %3.0f %% of the tone at %.3f s, "
              "longest run of zeros %d" % (name, before, after, 100 * lowest / steady,
                                           (first + at) / RATE, longest))
        dips.append((name, lowest / steady, longest))
    return dips


def cuts_cross_over(binary, folder):
    """Every key that moves the play: both plays sound at once over the
    crossfade, so no 1 ms window falls below half the tone's level and no
    digital silence comes between; the pitch before and after proves the
    key moved the play."""
    failures = [name for name, lowest, zeros in cut_dips(binary, folder)
                if lowest < 0.5 or zeros >= 3]
    check(not failures, "a dip under half the level or digital silence at: " + ", ".join(failures))


CASES = {f.__name__: f for f in (line_in_rates_at_full_quality, cuts_cross_over)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavlin", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    try:
        with tempfile.TemporaryDirectory() as folder:
            CASES[args.case](args.tavlin, folder)
    except (AssertionError, RuntimeError, subprocess.TimeoutExpired) as failure:
        print("FAILED:", failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
