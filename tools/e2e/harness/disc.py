"""Disc images for the CD scenarios: a CUE sheet over a BIN of silence."""
import os

from tools.e2e.harness.failure import Failure

SECTOR_BYTES = 2352  # one sector of CD audio
FRAMES_PER_SECOND = 75


def cue_time(frames):
    return (f"{frames // (60 * FRAMES_PER_SECOND):02d}:{frames // FRAMES_PER_SECOND % 60:02d}:"
            f"{frames % FRAMES_PER_SECOND:02d}")


def layout(tracks):
    """Each track as (number, type, the frame of its INDEX 00 pause or
    None, the frame of its INDEX 01), and the frames of the whole disc."""
    placed, frames = [], 0
    for number, track in enumerate(tracks, 1):
        if not isinstance(track, dict):
            track = {"seconds": track}
        pause_at = frames if track.get("pause", 0) else None
        frames += track.get("pause", 0)
        placed.append((number, track.get("type", "AUDIO"), pause_at, frames))
        frames += track.get("seconds", 0) * FRAMES_PER_SECOND + track.get("frames", 0)
    return placed, frames


def track_starts(tracks):
    """Where each track's INDEX 01 lies on the disc, in seconds, by number."""
    return {number: start / FRAMES_PER_SECOND for number, _, _, start in layout(tracks)[0]}


def write_disc_image(tracks, folder):
    """A CUE sheet and its BIN of silent audio tracks, one after the other;
    answers the sheet's path. A track is its length in seconds, or
    {"seconds": S, "frames": F, "pause": P, "type": "MODE1/2352"} for one
    of F frames more, with a pause (INDEX 00) of P frames before its index
    1. The BIN is a sparse file: nothing of it is written, so a long disc
    costs no space."""
    os.makedirs(folder, exist_ok=True)
    lines = ['FILE "DISC.BIN" BINARY']
    placed, frames = layout(tracks)
    for number, kind, pause_at, start in placed:
        lines.append(f"  TRACK {number:02d} {kind}")
        if pause_at is not None:
            lines.append(f"    INDEX 00 {cue_time(pause_at)}")
        lines.append(f"    INDEX 01 {cue_time(start)}")
    with open(os.path.join(folder, "DISC.BIN"), "wb") as f:
        f.truncate(frames * SECTOR_BYTES)
    sheet = os.path.join(folder, "DISC.CUE")
    with open(sheet, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    return sheet


def copy_image(source, target):
    """Copies a disc image's file as it lies on the disk: only its written
    parts are written, its holes stay holes, so a copy of a long silent
    disc costs what the original does, not its length."""
    with open(source, "rb") as src, open(target, "wb") as dst:
        size = os.fstat(src.fileno()).st_size
        at = 0
        while at < size:
            try:
                start = os.lseek(src.fileno(), at, os.SEEK_DATA)
            except OSError:  # ENXIO: only a hole is left
                break
            end = os.lseek(src.fileno(), start, os.SEEK_HOLE)
            os.lseek(src.fileno(), start, os.SEEK_SET)
            dst.seek(start)
            while start < end:
                chunk = src.read(min(end - start, 1 << 20))
                if not chunk:
                    break
                dst.write(chunk)
                start += len(chunk)
            at = end
        dst.truncate(size)


def with_disc_image(scenario, folder):
    """The scenario with its machine's `disc` made into an image in folder,
    for the first CD-ROM drive of every machine."""
    machine = scenario.get("machine", {})
    if "disc" not in machine:
        return scenario
    if not machine.get("cd"):
        raise Failure("a disc needs a CD-ROM drive (machine.cd)")
    image = write_disc_image(machine["disc"], folder)
    return dict(scenario, machine=dict(machine, image=image))
