"""The folder build-web writes its page into (--out). The page is built in
a new folder beside it and put in its place only when whole, so a build
that fails or is stopped leaves the old page (or nothing) and no half of
a new one. The folder it replaces may hold nothing but what this tool
wrote there: the names it records in RECORD, each a regular file. A
folder holding anything else (a file of the user's, a link, a folder) is
refused, never emptied.

    check(out)                  # before any work: refused with Usage
    with staged(out) as folder:
        ...                     # write the page into folder
"""
import contextlib
import os
import shutil
import signal
import tempfile

from tools.lib.tool_cli import Usage, quoted

RECORD = ".build-web-files"


def recorded(out):
    """The names the tool wrote into out, from its record; None without one."""
    path = os.path.join(out, RECORD)
    if os.path.islink(path) or not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8", errors="surrogateescape") as file:
        return set(file.read().splitlines())


def foreign(out):
    """The first name in out that this tool did not write there, if any."""
    names = sorted(os.listdir(out))
    ours = recorded(out) if names else set()
    for name in names:
        path = os.path.join(out, name)
        if name != RECORD and (ours is None or name not in ours):
            return name
        if os.path.islink(path) or not os.path.isfile(path):
            return name
    return None


def check(out):
    """A missing folder, an empty one or a page of ours; else one line."""
    if not out:
        raise Usage("--out needs a folder")
    if not os.path.lexists(out):
        return out
    if os.path.islink(out) or not os.path.isdir(out):
        raise Usage(f"--out {quoted(out)} is not a folder")
    name = foreign(out)
    if name is not None:
        raise Usage(f"--out {quoted(out)} holds {quoted(name)}, which this tool did not "
                    "write: name a new or empty folder")
    return out


def replace(out, folder):
    """Puts the built folder in the place of out, whose own files go."""
    if os.path.lexists(out):
        check(out)  # again: something may have come meanwhile
        for name in os.listdir(out):
            os.unlink(os.path.join(out, name))
        os.rmdir(out)
    os.rename(folder, out)


@contextlib.contextmanager
def staged(out):
    """A new folder beside out to build in; it becomes out when the block
    ends well and is removed when it does not (a signal included)."""
    out = os.path.abspath(out)
    parent = os.path.dirname(out)
    os.makedirs(parent, exist_ok=True)
    folder = tempfile.mkdtemp(prefix=".build-web-", dir=parent)
    try:
        yield folder
        names = sorted(os.listdir(folder))
        with open(os.path.join(folder, RECORD), "w", encoding="utf-8",
                  errors="surrogateescape") as file:
            file.write("".join(name + "\n" for name in names))
        mask = os.umask(0)
        os.umask(mask)
        os.chmod(folder, 0o777 & ~mask)  # mkdtemp's 0700 would hide the page from a server
        # A signal between taking the old page away and putting the new one
        # in would leave neither.
        stops = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP}
        blocked = signal.pthread_sigmask(signal.SIG_BLOCK, stops)
        try:
            replace(out, folder)
        finally:
            signal.pthread_sigmask(signal.SIG_SETMASK, blocked)
    finally:
        if os.path.lexists(folder):
            shutil.rmtree(folder, ignore_errors=True)
