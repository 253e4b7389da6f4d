"""A PulseAudio server of its own for a test or a benchmark: user mode, a
null sink "nul" as the default output (its monitor records what was
played) and a pipe source "TestMicrophone" that records what feed()
writes into its pipe at the pace of real time. (A null sink's monitor
could stand in only through capture:monitor, which asks SDL to list
monitors, and a remapped one delivered at an uneven rate when measured.)"""

import math
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time
import wave
import zlib

MIC_DEVICE = "TestMicrophone"  # the recording device, as SDL names it


class SoundServer:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="tavlin-pulse-")
        os.chmod(self.folder, 0o700)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=self.folder, PULSE_SERVER="")
        del self.env["PULSE_SERVER"]
        self.log = os.path.join(self.folder, "pulse.log")

    def start(self, verbose=False):
        for tool in ("pulseaudio", "pactl", "parecord"):
            if shutil.which(tool) is None:
                raise RuntimeError(tool + " is not installed (tools/install-packages --tests)")
        subprocess.run(["pulseaudio", "-n", "--daemonize=yes", "--exit-idle-time=-1",
                        "--load=module-null-sink sink_name=nul",
                        "--load=module-native-protocol-unix",
                        "--log-target=file:" + self.log] + (["-vvvv", "--log-time=1"] if verbose else []),
                       env=self.env, check=True)
        deadline = time.time() + 10
        while subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode:
            if time.time() > deadline:
                raise RuntimeError("the sound server did not start; see " + self.log)
            time.sleep(0.1)
        self.pactl("set-default-sink", "nul")
        self.fifo = os.path.join(self.folder, "microphone.fifo")
        self.pactl("load-module", "module-pipe-source", "source_name=testmic",
                   "file=" + self.fifo, "format=s16le", "rate=44100", "channels=2",
                   "source_properties=device.description=" + MIC_DEVICE)
        return self

    def raise_to_realtime(self, priority=5):
        """Every thread of the server at round-robin realtime (its sink's
        thread has that already; its main thread, which carries the
        clients' messages, only nice -11)."""
        with open(os.path.join(self.folder, "pulse", "pid")) as f:
            pid = int(f.read().split()[0])
        for tid in os.listdir("/proc/%d/task" % pid):
            os.sched_setscheduler(int(tid), os.SCHED_RR, os.sched_param(priority))
        return pid

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.env, check=True,
                              capture_output=True, text=True).stdout

    def record(self, path, device="nul.monitor"):
        """Starts recording a device; stop() the answer to finish the file."""
        recorder = subprocess.Popen(["parecord", "-d", device, "--file-format=wav", path],
                                    env=self.env)
        time.sleep(1.2)  # a recorder started with less lead came back silent
        return recorder

    def feed(self, path):
        """Writes a 44.1 kHz 16-bit stereo WAV into the microphone's pipe,
        10 ms at a time in real time, from a thread of its own."""
        def write():
            try:
                with wave.open(path) as w, open(self.fifo, "wb") as pipe:
                    start, frames = time.time(), 0
                    while True:
                        data = w.readframes(441)
                        if not data:
                            return
                        pipe.write(data)
                        pipe.flush()
                        frames += 441
                        time.sleep(max(0.0, start + frames / 44100 - time.time()))
            except (BrokenPipeError, OSError):
                pass  # the server went away
        thread = threading.Thread(target=write, daemon=True)
        thread.start()
        return thread

    def stop(self):
        subprocess.run(["pulseaudio", "--kill"], env=self.env, capture_output=True)
        time.sleep(0.3)

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


def stop_recorder(recorder):
    time.sleep(1.0)
    recorder.send_signal(signal.SIGINT)  # parecord writes the WAV header on SIGINT
    recorder.wait(timeout=10)


def write_tone_wav(path, hz, seconds, amplitude):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(44100)
        frames = bytearray()
        for n in range(int(44100 * seconds)):
            v = int(round(amplitude * math.sin(2 * math.pi * hz * n / 44100)))
            frames += struct.pack("<hh", v, v)
        w.writeframes(bytes(frames))


def write_tone_disc(folder, hz, seconds, amplitude):
    """A one-track CUE/BIN of a tone; answers the sheet's path."""
    frames = bytearray()
    for n in range(int(44100 * seconds)):
        v = int(round(amplitude * math.sin(2 * math.pi * hz * n / 44100)))
        frames += struct.pack("<hh", v, v)
    while len(frames) % 2352:
        frames += b"\0"
    with open(os.path.join(folder, "tone.bin"), "wb") as f:
        f.write(frames)
    cue = os.path.join(folder, "tone.cue")
    with open(cue, "w") as f:
        f.write('FILE "tone.bin" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n')
    return cue


def read_left(path):
    """The left channel of a 16-bit WAV and its rate."""
    return read_channel(path, 0)


def sounding(samples, threshold=200):
    """Indexes of the first and last sample above threshold, or None."""
    loud = [i for i, v in enumerate(samples) if abs(v) > threshold]
    return (loud[0], loud[-1] + 1) if loud else None


def crossing_rate(samples, rate):
    crossings = sum(1 for a, b in zip(samples, samples[1:]) if a < 0 <= b)
    return crossings * rate / max(1, len(samples))


def median_frequency(samples, rate):
    """The tone's frequency from the median period between rising zero
    crossings: a gap in the sound does not pull it down."""
    ups = [i for i, (a, b) in enumerate(zip(samples, samples[1:])) if a < 0 <= b]
    periods = sorted(b - a for a, b in zip(ups, ups[1:]))
    return rate / periods[len(periods) // 2] if periods else 0.0


def peak(samples):
    return max((abs(v) for v in samples), default=0)


def read_channel(path, channel):
    """One channel of a 16-bit WAV and its rate."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise RuntimeError(path + ": not 16-bit")
        data = w.readframes(w.getnframes())
        channels, rate = w.getnchannels(), w.getframerate()
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    return list(samples[channel::channels]), rate


def png_pixels(path):
    """An 8-bit RGB, RGBA or palette PNG's pixels: width, height and rows
    of colour tuples."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise RuntimeError(path + ": not a PNG")
    at, idat, palette = 8, b"", []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if depth != 8 or colour not in (2, 3, 6):
        raise RuntimeError(path + ": a PNG of a kind not read here")
    size = {2: 3, 3: 1, 6: 4}[colour]
    raw, stride, rows, previous = zlib.decompress(idat), width * size, [], bytearray(width * size)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - size] if i >= size else 0
            b, c = previous[i], previous[i - size] if i >= size else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        rows.append([palette[v] for v in line] if colour == 3 else
                    [tuple(line[i:i + size]) for i in range(0, stride, size)])
    return width, height, rows


def png_rows_lit(path):
    """Rows of the oscilloscope's sweep window (columns 33-287, rows 36-164
    of its 320 x 200 picture, scaled to the shot's size) where the trace
    passes: its colours are the window's bright ones (a DAC channel at
    full), the backdrop's and the captions' are dim. A flat trace (and its
    envelope) lights a few rows."""
    width, height, rows = png_pixels(path)
    sx, sy = width / 320, height / 200
    window = [row[int(33 * sx):int(288 * sx)] for row in rows[int(36 * sy):int(165 * sy)]]
    lit = sum(1 for row in window if any(255 in p[:3] for p in row))
    return int(lit / sy)
