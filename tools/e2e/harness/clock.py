"""The time of day a scenario starts at on both machines. The program seeds
its random numbers from it (the random seek, the oscilloscope's greeting),
so the two must read the same time, to the hundredth, when it starts.

A DOS referee's clock is the BIOS tick count, 18.2 ticks a second, which
its DOS turns into the time of day (INT 21h 2Ch) in its own way: DOSBox
and FreeDOS as floor(ticks * 327680 / 59659) hundredths, DOSBox-X at the
PIT's own rate, floor(ticks * 6553600 / 1193182). Not every hundredth can
be read. So the harness takes the first tick whose reading on the referee
is at or after the scenario's time (`machine.clock`, HH:MM:SS.hh), sets
the referee's count to it with SETCLOCK just before the program starts
(SETCLOCK waits for a tick to begin, so the reading holds for a whole
tick), and starts the host at that reading (`--clock=HH:MM:SS.hh`).
SETCLOCK prints the time DOS read back; the run fails unless it is that
time."""
import re

from tools.e2e.harness.failure import Failure

DEFAULT = "12:00:00.00"
TICKS_PER_DAY = 0x1800B0
# Hundredths a tick, as a fraction, for each way of reading the count.
READINGS = {"dos": (327680, 59659), "pit": (6553600, 1193182)}
FORM = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d\d)$")


def hundredths_of(text):
    match = FORM.match(text) if isinstance(text, str) else None
    if not match:
        raise Failure(f"clock {text!r} is not HH:MM:SS.hh")
    hour, minute, second, hundredths = (int(g) for g in match.groups())
    if hour > 23 or minute > 59 or second > 59:
        raise Failure(f"clock {text!r} is not a time of day")
    return ((hour * 60 + minute) * 60 + second) * 100 + hundredths


def reading(ticks, kind):
    """The time of day a DOS reads from a tick count, in hundredths."""
    numerator, denominator = READINGS[kind]
    return ticks * numerator // denominator


def first_tick(text, kind):
    """The first tick count whose reading is at or after the time."""
    numerator, denominator = READINGS[kind]
    ticks = -(-hundredths_of(text) * denominator // numerator)
    if ticks >= TICKS_PER_DAY:
        raise Failure(f"clock {text!r} is past the day's last tick")
    return ticks


def text_of(hundredths):
    seconds, hundredths = divmod(hundredths, 100)
    minutes, seconds = divmod(seconds, 60)
    hours, minutes = divmod(minutes, 60)
    return f"{hours:02}:{minutes:02}:{seconds:02}.{hundredths:02}"


def check(machine):
    """Raises Failure unless the machine's clock is a time of day."""
    first_tick(machine.get("clock", DEFAULT), "dos")


def at_referee_clock(scenario, kind):
    """The scenario with its machine's clock moved to the first time the
    referee can read (`clock`), and the tick count that gives it
    (`clock_ticks`), for the host's runs and the referee's alike."""
    machine = dict(scenario.get("machine", {}))
    ticks = first_tick(machine.get("clock", DEFAULT), kind)
    machine.update(clock=text_of(reading(ticks, kind)), clock_ticks=ticks)
    return dict(scenario, machine=machine)
