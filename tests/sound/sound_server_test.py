#!/usr/bin/env python3
"""The real sound path end to end: tavlin plays into a PulseAudio server
this test starts itself, and what the server's null sink received is
recorded from its monitor and measured.

  sound_server_test.py --tavlin BINARY CASE
"""

import argparse
import math
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

from tests.sound import numbered_frames  # noqa: E402
from tests.sound import sound_server as ss  # noqa: E402
from tests.sound import starved_thread  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


class Unavailable(Exception):
    """What a case needs and this machine cannot give: the case is skipped."""


SKIPPED = 77  # CTest's SKIP_RETURN_CODE for these cases


def tavlin(args, server, binary, extra_env=None, timeout=60):
    env = dict(server.env if server else os.environ, NO_COLOR="",
               LSAN_OPTIONS="print_suppressions=0:suppressions=" + os.path.join(HERE, "lsan.supp"))
    env.update(extra_env or {})
    run = subprocess.run([binary, "--state=none", *args], env=env, capture_output=True,
                         text=True, timeout=timeout)
    return run


def cd_level(listing):
    """The CD's left level in the volume listing that ends every run."""
    for line in listing.splitlines():
        if "CD Audio Volume" in line:
            return int(line.split()[-2])
    raise AssertionError("no volume listing in: " + listing)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def cd_plays_through_the_server(binary, folder, server):
    """A 1 kHz CD track at full level, then lowered with the CD's down key."""
    cue = ss.write_tone_disc(folder, 1000, 6, 16000)
    out = os.path.join(folder, "heard.wav")
    recorder = server.record(out)
    run = tavlin(["--cd-image=" + cue, "--audio=auto", "--audio-stats",
                  "--keys=P wait:1500 C wait:1500 Esc", "/c:15", "/v:15", "/i"],
                 server, binary)
    ss.stop_recorder(recorder)
    check(run.returncode == 0, "tavlin failed: " + run.stderr)
    check("audio underruns:" in run.stderr, "no --audio-stats line: " + run.stderr)
    samples, rate = ss.read_left(out)
    span = ss.sounding(samples)
    check(span is not None, "the recording is silent")
    first, last = span
    seconds = (last - first) / rate
    left = cd_level(run.stdout)
    check(left < 15, "the down key did not lower the CD: %d" % left)
    expected = 16000 * 10 ** (-4 * (15 - left) / 20)  # 4 dB a step
    check(2.7 < seconds < 3.5, "sound lasted %.2f s, expected about 3" % seconds)
    loud = samples[first + rate // 4: first + rate]
    quiet = samples[last - rate: last - rate // 4]
    hz = ss.crossing_rate(loud, rate)
    check(abs(hz - 1000) < 10, "heard %.1f Hz, expected 1000" % hz)
    check(abs(ss.peak(loud) - 16000) < 500, "full level peaked at %d" % ss.peak(loud))
    check(abs(ss.peak(quiet) - expected) < expected * 0.03 + 5,
          "level %d peaked at %d, expected %d" % (left, ss.peak(quiet), expected))
    print("heard %.2f s of %.1f Hz, peaks %d then %d; %s" %
          (seconds, hz, ss.peak(loud), ss.peak(quiet), run.stderr.strip()))


def play_with_latency(binary, folder, server, value, stats=False):
    """2.5 s of a 1 kHz CD track with PULSE_LATENCY_MSEC set to value: the
    run, and how long the recording of the sink sounded."""
    cue = ss.write_tone_disc(folder, 1000, 6, 16000)
    out = os.path.join(folder, "heard.wav")
    recorder = server.record(out)
    run = tavlin(["--cd-image=" + cue, "--audio=auto", "--keys=P wait:2500 Esc", "/c:15",
                  "/v:15", "/i"] + (["--audio-stats"] if stats else []), server, binary,
                 {"PULSE_LATENCY_MSEC": value})
    ss.stop_recorder(recorder)
    check(run.returncode == 0, "tavlin failed: " + run.stderr)
    samples, rate = ss.read_left(out)
    span = ss.sounding(samples)
    check(span is not None, "PULSE_LATENCY_MSEC=%s: the recording is silent" % value)
    return run, (span[1] - span[0]) / rate


def bad_latency_is_one_line(binary, folder, server):
    """A PULSE_LATENCY_MSEC our stream cannot play with (libpulse would put
    it over the stream's buffer, and the server would hold the sound back)
    is not passed on: one line, and the CD is heard as without it."""
    for value in ("99999999", "500", "ten"):
        run, seconds = play_with_latency(binary, folder, server, value)
        lines = run.stderr.strip().splitlines()
        check(lines == ["tavlin: PULSE_LATENCY_MSEC=%s is not a latency of 1 to 100 ms; the "
                        "sound keeps its own" % value], "expected one line: " + run.stderr)
        check(2.2 < seconds < 2.8, "PULSE_LATENCY_MSEC=%s: heard %.2f s, expected 2.5" % (
            value, seconds))
        print("PULSE_LATENCY_MSEC=%s: heard %.2f s; %s" % (value, seconds, lines[0]))
    # The recording stream is opened first when line in is the host's.
    tone = os.path.join(folder, "a440.wav")
    ss.write_tone_wav(tone, 440, 10, 8000)
    server.feed(tone)
    out = os.path.join(folder, "line-in.wav")
    run = tavlin(["--input=capture:" + ss.MIC_DEVICE, "--audio=" + out, "--keys=wait:3000 Esc",
                  "/l:15", "/v:15", "/i"], server, binary, {"PULSE_LATENCY_MSEC": "99999999"})
    check(run.returncode == 0, "tavlin failed: " + run.stderr)
    check(run.stderr.strip().splitlines() == ["tavlin: PULSE_LATENCY_MSEC=99999999 is not a "
                                              "latency of 1 to 100 ms; the sound keeps its own"],
          "expected one line: " + run.stderr)
    check_line_in_tone(out, 440, 8, ss.crossing_rate, 2, "line in")


def long_latency_plays(binary, folder, server):
    """A PULSE_LATENCY_MSEC longer than our stream's own buffer: the server
    asks for all of it at once and takes a while to start playing, which
    is not a device that stopped; the CD is heard whole, with no line."""
    for value in ("70", "100", "100", "100"):
        run, seconds = play_with_latency(binary, folder, server, value, stats=True)
        check("audio underruns: 0" in run.stderr and "stopped" not in run.stderr
              and "not a latency" not in run.stderr,
              "PULSE_LATENCY_MSEC=%s: %s" % (value, run.stderr))
        check(2.4 < seconds < 2.6, "PULSE_LATENCY_MSEC=%s: heard %.2f s, expected 2.5" % (
            value, seconds))
        print("PULSE_LATENCY_MSEC=%s: heard %.2f s" % (value, seconds))


def check_line_in_tone(out, hz, tolerance, measure, trim, what):
    """The recording out carries line in's 8000-peak tone at hz, measured
    away from its start and end (1/trim of a second cut from each)."""
    samples, rate = ss.read_left(out)
    span = ss.sounding(samples)
    check(span is not None, "the recording is silent")
    first, last = span
    middle = samples[first + rate // trim: last - rate // trim]
    heard = measure(middle, rate)
    check(abs(heard - hz) < tolerance, "heard %.1f Hz, expected %d" % (heard, hz))
    check(abs(ss.peak(middle) - 8000) < 800, "line in peaked at %d" % ss.peak(middle))
    print("%s carried %.1f Hz at peak %d for %.2f s" %
          (what, heard, ss.peak(middle), (last - first) / rate))


def capture_feeds_line_in(binary, folder, server):
    """A 440 Hz tone fed to the recording device comes back through line in."""
    tone = os.path.join(folder, "a440.wav")
    ss.write_tone_wav(tone, 440, 10, 8000)
    server.feed(tone)
    out = os.path.join(folder, "heard.wav")
    recorder = server.record(out)
    run = tavlin(["--input=capture:" + ss.MIC_DEVICE, "--audio=auto",
                  "--keys=wait:3000 Esc", "/l:15", "/v:15", "/i"], server, binary)
    ss.stop_recorder(recorder)
    check(run.returncode == 0, "tavlin failed: " + run.stderr)
    check(run.stderr == "", "unexpected messages: " + run.stderr)
    check_line_in_tone(out, 440, 8, ss.crossing_rate, 2, "line in")


def capture_monitor_hears_what_is_played(binary, folder, server):
    """--input=capture:monitor: a 660 Hz tone another program plays comes
    back through line in, here into a WAV file (not the sink it hears)."""
    tone = os.path.join(folder, "e660.wav")
    ss.write_tone_wav(tone, 660, 10, 8000)
    player = subprocess.Popen(["paplay", "-d", "nul", tone], env=server.env)
    try:
        time.sleep(1)
        out = os.path.join(folder, "heard.wav")
        run = tavlin(["--input=capture:monitor", "--audio=" + out,
                      "--keys=wait:3000 Esc", "/l:15", "/v:15", "/i"], server, binary)
    finally:
        player.kill()
        player.wait()
    check(run.returncode == 0, "tavlin failed: " + run.stderr)
    check(run.stderr == "", "unexpected messages: " + run.stderr)
    check_line_in_tone(out, 660, 10, ss.median_frequency, 4, "the monitor")


def write_lr_tones(path, seconds):
    """440 Hz on the left, 660 Hz on the right, at amplitude 8000."""
    frames = bytearray()
    for n in range(int(44100 * seconds)):
        frames += struct.pack("<hh", int(round(8000 * math.sin(2 * math.pi * 440 * n / 44100))),
                              int(round(8000 * math.sin(2 * math.pi * 660 * n / 44100))))
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(bytes(frames))


def silent_windows(samples, rate, threshold=1000):
    """How many 10 ms windows of samples have no sample above threshold,
    and how many windows there are."""
    width = rate // 100
    windows = [samples[i:i + width] for i in range(0, len(samples) - width + 1, width)]
    return sum(1 for w in windows if max(abs(v) for v in w) < threshold), len(windows)


def monitor_line_in(binary, folder, server, tones, latency):
    """A player into the null sink asking for a buffer of latency ms, heard
    through capture:monitor into tavlin's recording, then F4 F7 and two
    shots of the oscilloscope: the share of 10 ms windows of line in that
    were silent, the rows each shot's trace passes through, and the tone's
    pitch on each side."""
    player = subprocess.Popen(["paplay", "-d", "nul", "--latency-msec=%d" % latency, tones],
                              env=server.env)
    try:
        time.sleep(1.5)
        out = os.path.join(folder, "heard%d.wav" % latency)
        run = tavlin(["--input=capture:monitor", "--audio=" + out, "--shot-dir=" + folder,
                      "--keys=wait:6000 F4 F7 wait:300 shot wait:300 shot Esc wait:200 Esc",
                      "/v:15", "/c:0", "/l:15", "/m:0", "/i"], server, binary)
    finally:
        player.kill()
        player.wait()
    check(run.returncode == 0, "tavlin failed: " + run.stderr)
    left, rate = ss.read_left(out)
    right = ss.read_channel(out, 1)[0]
    span = ss.sounding(left)
    check(span is not None, "%d ms: the recording is silent" % latency)
    first, last = span
    silent, windows = silent_windows(left[first:last], rate)
    check(windows > 500, "%d ms: only %d windows of sound" % (latency, windows))
    hz = (ss.median_frequency(left[first:last], rate), ss.median_frequency(right[first:last], rate))
    traces = [ss.png_rows_lit(os.path.join(folder, "shot-%03d.png" % n)) for n in (1, 2)]
    print("%3d ms player: %d of %d 10 ms windows silent (%.1f %%), left %.1f Hz, right %.1f Hz, "
          "the oscilloscope's trace over %s rows" %
          (latency, silent, windows, 100.0 * silent / windows, hz[0], hz[1], traces))
    return silent / windows, traces, hz


def capture_monitor_takes_bursts(binary, folder, server):
    """What another program plays, heard whole through capture:monitor
    whatever buffer the player asks for (its monitor delivers bursts of
    that size), on its own sides; and the oscilloscope on line in traces
    the tone (the ADC reads the stream at program time)."""
    tones = os.path.join(folder, "lr.wav")
    write_lr_tones(tones, 14)
    failures = []
    for latency in (20, 200, 500):
        silent, traces, hz = monitor_line_in(binary, folder, server, tones, latency)
        check(abs(hz[0] - 440) < 10 and abs(hz[1] - 660) < 15,
              "%d ms: heard %.1f Hz left and %.1f Hz right" % (latency, hz[0], hz[1]))
        if silent > 0.01 or min(traces) < 12:
            failures.append("%d ms" % latency)
    check(not failures, "line in lost sound or the trace was flat with a player at: " +
          ", ".join(failures))


def beep_is_heard_not_rung(binary, folder, server):
    """In a terminal, the error beep goes to the sound server, not the bell:
    what is heard is the tone the speaker log lists, 99 ms (the front end
    starts during the beep's delay, which must not lengthen it)."""
    import pty
    out = os.path.join(folder, "heard.wav")
    log = os.path.join(folder, "speaker.log")
    recorder = server.record(out)
    env = dict(server.env, TERM="xterm", NO_COLOR="",
               LSAN_OPTIONS="print_suppressions=0:suppressions=" + os.path.join(HERE, "lsan.supp"))
    pid, terminal = pty.fork()
    if pid == 0:
        os.execve(binary, [binary, "--state=none", "--speaker-log=" + log, "/zz"], env)
    text = b""
    while True:
        try:
            chunk = os.read(terminal, 4096)
        except OSError:
            break
        if not chunk:
            break
        text += chunk
    os.waitpid(pid, 0)
    ss.stop_recorder(recorder)
    check(b"Error in parameter" in text, "the run did not happen: %r" % text[-300:])
    check(b"\a" not in text, "the bell rang although the beep was heard")
    samples, rate = ss.read_left(out)
    span = ss.sounding(samples)
    check(span is not None, "the recording is silent")
    first, last = span
    # A square wave is loud in every sample: count them, so a gap the
    # device's start leaves inside the beep does not count as beep.
    ms = sum(1 for v in samples[first:last] if abs(v) > 200) * 1000 / rate
    hz = ss.crossing_rate(samples[first:last], rate) * (last - first) / (ms * rate / 1000)
    with open(log) as f:
        tones = [line.split() for line in f.read().splitlines()]
    check(len(tones) == 1 and tones[0][1] == "49", "the speaker log: %r" % tones)
    logged = int(tones[0][2])
    check(logged == 99, "the beep was logged as %d ms" % logged)
    check(abs(ms - logged) < 12, "the beep lasted %.1f ms, the log says %d" % (ms, logged))
    check(abs(hz - 49) < 12, "the beep was %.1f Hz, expected 49" % hz)
    print("heard the error beep: %.1f ms (logged %d) at about %.0f Hz, no bell" % (ms, logged, hz))


def unknown_capture_device_is_one_line(binary, folder, server):
    run = tavlin(["--input=capture:no such device", "--audio=none", "--keys=wait:200 Esc",
                  "/i"], server, binary)
    check(run.returncode == 0, "tavlin failed: " + run.stderr)
    lines = run.stderr.strip().splitlines()
    check(len(lines) == 1 and "no recording device" in lines[0] and ss.MIC_DEVICE in lines[0],
          "expected one line naming the devices: " + run.stderr)
    print(lines[0])


def lost_server_mid_run(binary, folder, server):
    """The server goes away while a CD plays: one line, the run ends well."""
    cue = ss.write_tone_disc(folder, 1000, 6, 16000)
    env = dict(server.env, NO_COLOR="",
               LSAN_OPTIONS="print_suppressions=0:suppressions=" + os.path.join(HERE, "lsan.supp"))
    start = time.time()
    run = subprocess.Popen([binary, "--state=none", "--cd-image=" + cue, "--audio=auto",
                            "--keys=P wait:4000 Esc", "/c:15", "/v:15", "/i"], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(2.0)
    server.stop()
    _, stderr = run.communicate(timeout=30)
    elapsed = time.time() - start
    check(run.returncode == 0, "tavlin failed (%d): %s" % (run.returncode, stderr))
    lines = stderr.strip().splitlines()
    check(len(lines) == 1 and "sound output" in lines[0], "expected one line: " + stderr)
    check(elapsed < 15, "the run took %.1f s" % elapsed)
    print("after %.1f s: %s" % (elapsed, lines[0]))


def silences(samples, rate, first, last):
    """(start, length) in ms of each run of zeros (three samples or more)
    between two indexes: a 1 kHz tone at that level never has one."""
    runs, n = [], first
    while n < last - 2:
        if samples[n] == 0 and samples[n + 1] == 0 and samples[n + 2] == 0:
            end = n
            while end < last and samples[end] == 0:
                end += 1
            runs.append((n * 1000 / rate, (end - n) * 1000 / rate))
            n = end
        n += 1
    return runs


def server_gap_is_counted(binary, folder, server):
    """The whole process stopped for 300 ms mid-play: the server runs dry
    and the listener hears one gap; --audio-stats counts it from the
    server's own report, as long as the recording says."""
    cue = ss.write_tone_disc(folder, 1000, 8, 16000)
    out = os.path.join(folder, "heard.wav")
    recorder = server.record(out)
    env = dict(server.env, NO_COLOR="",
               LSAN_OPTIONS="print_suppressions=0:suppressions=" + os.path.join(HERE, "lsan.supp"))
    run = subprocess.Popen([binary, "--state=none", "--cd-image=" + cue, "--audio=auto",
                            "--audio-stats", "--keys=P wait:5000 Esc", "/c:15", "/v:15", "/i"],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(3.0)
    run.send_signal(signal.SIGSTOP)
    time.sleep(0.3)
    run.send_signal(signal.SIGCONT)
    _, stderr = run.communicate(timeout=60)
    ss.stop_recorder(recorder)
    check(run.returncode == 0, "tavlin failed: " + stderr)
    samples, rate = ss.read_left(out)
    span = ss.sounding(samples)
    check(span is not None, "the recording is silent")
    heard = silences(samples, rate, span[0] + rate // 2, span[1] - rate // 2)
    longest = max((length for _, length in heard), default=0.0)
    check(longest > 150, "expected a gap of about 300 ms in the recording: %s; %s" % (
        heard, stderr))
    total = re.search(r"audio underruns: (\d+)", stderr)
    match = re.search(r"(\d+) in the server's play \(([\d.]+) ms in all\)", stderr)
    check(total is not None and match is not None, "no count of the gaps: " + stderr)
    # The program's own queue may come up short once as it catches up
    # after the stop: a second, short gap, counted as such.
    count, missed = int(match.group(1)), float(match.group(2))
    check(int(total.group(1)) == len(heard) and count == 1 and abs(missed - longest) < 30,
          "--audio-stats: %s; the recording: %s" % (stderr.strip(), heard))
    print("heard %s (start, ms); %s" % (heard, stderr.strip()))


def starve_and_count(binary, folder, server, times, ms, sink):
    """Plays the numbered disc into sink (the server's default) while the
    thread that feeds the server is starved times times for ms: the gaps
    the sink played (from the recording of its monitor) and --audio-stats."""
    with open(server.log, errors="replace") as f:
        reports_before = sum("Implicit underrun" in line for line in f)
    env = dict(server.env, NO_COLOR="",
               LSAN_OPTIONS="print_suppressions=0:suppressions=" + os.path.join(HERE, "lsan.supp"))
    out, returncode, stderr = starved_thread.play_starved(binary, server, folder, times, ms, sink,
                                                          env)
    check(returncode == 0, "tavlin failed: " + stderr)
    with open(server.log, errors="replace") as f:
        reports = sum("Implicit underrun" in line for line in f) - reports_before
    seconds, found = numbered_frames.gaps(out)
    check(seconds is not None and seconds > times + 2,
          "the disc's frames were not played in order for %s s: %s" % (seconds, stderr))
    check(reports > 0, "starving the feeding thread %d ms %d times never made the server run "
          "dry: the starving did not happen" % (ms, times))
    return found, stderr


def counted_matches_played(found, stderr, what):
    """--audio-stats counts the gaps the sink played, each as long."""
    total = re.search(r"audio underruns: (\d+)", stderr)
    kinds = re.search(r"(\d+) with the program's queue short, (\d+) cut where it was full, (\d+) "
                      r"in the server's play \(([\d.]+) ms in all\)", stderr)
    check(total is not None and kinds is not None, "no count of the gaps: " + stderr)
    counted, short, cut = int(total.group(1)), int(kinds.group(1)), int(kinds.group(2))
    # The played position is good to about 0.05 ms a gap, 0.15 at worst: a
    # gap that close to the threshold may fall either side of it.
    least = len(numbered_frames.played(found, numbered_frames.HEARD_MS + 0.15))
    most = len(numbered_frames.played(found, numbered_frames.HEARD_MS - 0.15))
    detail = "%s: %s; %s; --audio-stats: %s" % (what, numbered_frames.summary(found), found,
                                                 stderr.strip())
    check(least <= counted <= most, "counted %d gaps, the sink played %d: %s" % (
        counted, least, detail))
    if short == 0 and cut == 0:
        played_ms = sum(g[1] for g in numbered_frames.played(found, numbered_frames.HEARD_MS))
        check(abs(float(kinds.group(4)) - played_ms) <= 0.2 * counted + 0.2,
              "measured %s ms, the sink played %.2f ms: %s" % (kinds.group(4), played_ms, detail))
    print(detail)


def starved_thread_gaps_are_counted(binary, folder, server):
    """Only the thread that fills the server's stream starved, 28 ms eight
    times: just past the sink's own latency, where the sink's rewind takes
    back all, part or none of the silence it rendered. --audio-stats counts
    the gaps the sink played, with their length: where the numbered frames
    of the disc moved in the recording of the sink's monitor (the monitor
    also keeps silence the rewind replaced, not played). Then a null sink
    that never rewinds, whose monitor holds only what it played: there each
    silence in the recording is as long as its frames moved."""
    if not starved_thread.permitted():
        raise Unavailable("starving a thread needs realtime priorities (root, or RLIMIT_RTPRIO "
                          "of %d)" % starved_thread.HOG_PRIORITY)
    server.stop()
    server.start(verbose=True)
    found, stderr = starve_and_count(binary, folder, server, 8, 28, "nul")
    counted_matches_played(found, stderr, "the null sink")
    server.pactl("load-module", "module-null-sink", "sink_name=norewinds", "norewinds=1")
    server.pactl("set-default-sink", "norewinds")
    found, stderr = starve_and_count(binary, folder, server, 4, 25, "norewinds")
    heard = numbered_frames.played(found, numbered_frames.HEARD_MS)
    check(heard, "no gap played on the sink that never rewinds: %s; %s" % (found, stderr))
    check(all(abs(moved - silent) < 0.05 for _, moved, silent in found),
          "a sink that never rewinds played silence that is not in its monitor: %s" % found)
    counted_matches_played(found, stderr, "the null sink that never rewinds")


def no_server_is_one_line(binary, folder, server):
    server.stop()
    cue = ss.write_tone_disc(folder, 1000, 2, 16000)
    run = tavlin(["--cd-image=" + cue, "--audio=auto", "--keys=P wait:1000 Esc", "/c:15",
                  "/v:15", "/i"], server, binary, {"SDL_AUDIODRIVER": "pulseaudio"})
    check(run.returncode == 0, "tavlin failed: " + run.stderr)
    lines = run.stderr.strip().splitlines()
    check(len(lines) == 1 and "no sound" in lines[0], "expected one line: " + run.stderr)
    print(lines[0])


def no_sound_system_is_one_line(binary, folder, server):
    """No server and SDL free to try every driver (ALSA too), with the
    runtime folder missing or junk: the libraries' own complaints ("ALSA
    lib ...", "Failed to create secure directory") stay off the terminal."""
    server.stop()
    cue = ss.write_tone_disc(folder, 1000, 2, 16000)
    for runtime in (None, os.path.join(folder, "no such folder"), "/dev/null"):
        env = dict(server.env)
        env.pop("SDL_AUDIODRIVER", None)
        env.pop("XDG_RUNTIME_DIR", None)
        if runtime is not None:
            env["XDG_RUNTIME_DIR"] = runtime
        run = subprocess.run([binary, "--state=none", "--cd-image=" + cue, "--audio=auto",
                              "--keys=P wait:1000 Esc", "/c:15", "/v:15", "/i"], env=dict(
                                  env, NO_COLOR="", LSAN_OPTIONS="print_suppressions=0:"
                                  "suppressions=" + os.path.join(HERE, "lsan.supp")),
                             capture_output=True, text=True, timeout=60)
        check(run.returncode == 0, "tavlin failed: " + run.stderr)
        lines = run.stderr.strip().splitlines()
        check(len(lines) == 1 and lines[0].startswith("tavlin: no sound"),
              "expected one line of ours (XDG_RUNTIME_DIR=%s): %s" % (runtime, run.stderr))
        print(lines[0])


CASES = {f.__name__: f for f in (cd_plays_through_the_server, capture_feeds_line_in,
                                 beep_is_heard_not_rung, capture_monitor_hears_what_is_played,
                                 unknown_capture_device_is_one_line, lost_server_mid_run,
                                 server_gap_is_counted, starved_thread_gaps_are_counted,
                                 bad_latency_is_one_line, long_latency_plays,
                                 capture_monitor_takes_bursts,
                                 no_server_is_one_line, no_sound_system_is_one_line)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavlin", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    server = ss.SoundServer().start()
    try:
        with tempfile.TemporaryDirectory() as folder:
            CASES[args.case](args.tavlin, folder, server)
    except Unavailable as reason:
        print("SKIPPED:", reason)
        return SKIPPED
    except (AssertionError, RuntimeError, subprocess.TimeoutExpired) as failure:
        print("FAILED:", failure)
        return 1
    finally:
        server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
