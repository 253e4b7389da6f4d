"""What Chromium's fake microphone plays (--use-file-for-fake-audio-capture):
a 440 Hz tone, one second at each peak level (of full scale) in turn, as a
16-bit mono WAV at 48 kHz. Chromium plays it in a loop."""
import math
import struct

RATE = 48000


def write_tone(path, peaks):
    frames = bytearray()
    for peak in peaks:
        for i in range(RATE):
            frames += struct.pack("<h", int(32767 * peak * math.sin(2 * math.pi * 440 * i / RATE)))
    with open(path, "wb") as file:
        file.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVEfmt " +
                   struct.pack("<IHHIIHH", 16, 1, 1, RATE, 2 * RATE, 2, 16) + b"data" +
                   struct.pack("<I", len(frames)) + frames)
