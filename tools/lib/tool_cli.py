"""The command line of the Python tools in tools/, in one place: options as
--name=VALUE or --name VALUE, a bad one refused in one line with exit code
2, --help that survives a reader that went away (`--help | head`), and one
line instead of a traceback for a file or a program the tool cannot use.

    from tools.lib.tool_cli import Usage, parse, run
    OPTIONS = {"out": "DIR", "demo": None}      # None: a switch without a value
    def main():
        values, rest = parse(sys.argv[1:], OPTIONS, __doc__)
        ...
    run("package-dos", main)

A tool whose options argparse reads (several values, choices, counts) uses
Parser in place of argparse.ArgumentParser: its errors are the same one
line with exit code 2.
"""
import argparse
import contextlib
import os
import signal
import subprocess
import sys
import tempfile

USAGE_CODE = 2
FAILURE_CODE = 1
# What a shell tool killed by SIGPIPE shows its caller.
CLOSED_PIPE_CODE = 141


class Usage(Exception):
    """Bad input from the user: its text is the one line shown, exit code 2."""


def quoted(text):
    """Outside text for a message: control bytes escaped, so a file name
    cannot drive the user's terminal."""
    return repr(text)


def escaped(text):
    """Outside text inside a longer message: control characters shown as
    escapes, the rest as it is."""
    return "".join(c if c.isprintable() else repr(c)[1:-1] for c in text)


# argparse's words for a refused command line, in the words parse() uses.
ARGPARSE_WORDS = [("unrecognized arguments: ", "unknown option or argument "),
                  ("expected one argument", "needs a value")]


class Parser(argparse.ArgumentParser):
    """argparse with the refusal of parse(): one line (the usage text
    stays in --help), run() ends the tool with exit code 2."""

    def __init__(self, **settings):
        settings.setdefault("formatter_class", argparse.RawDescriptionHelpFormatter)
        settings.setdefault("prog", command_name())
        super().__init__(**settings)

    def error(self, message):
        for theirs, ours in ARGPARSE_WORDS:
            message = message.replace(theirs, ours)
        raise Usage(f"{escaped(message)} (see --help)")


def command_name():
    """The name the tool was started by: a module run with -m is named for
    the launcher beside it (make_pictures.py for tools/make-pictures)."""
    path = sys.argv[0]
    folder, name = os.path.split(path)
    launcher = name[:-len(".py")].replace("_", "-") if name.endswith(".py") else name
    return launcher if os.path.isfile(os.path.join(folder, launcher)) else name


def parse(arguments, options, doc, keep_others=False):
    """Answers the options given (name -> value, True for a switch) and the
    other arguments in their order. Without keep_others any other argument
    is refused."""
    values, others = {}, []
    position = 0
    while position < len(arguments):
        argument = arguments[position]
        position += 1
        if argument in ("--help", "-h"):
            sys.stdout.write(doc.strip() + "\n")
            raise SystemExit(0)  # flushed by run(), where a closed pipe is caught
        if not argument.startswith("--") or len(argument) == 2:
            if not keep_others:
                raise Usage(f"unexpected argument {quoted(argument)} (see --help)")
            others.append(argument)
            continue
        name, equals, value = argument[2:].partition("=")
        if name not in options:
            raise Usage(f"unknown option --{quoted(name)[1:-1]} (see --help)")
        if options[name] is None:
            if equals:
                raise Usage(f"--{name} takes no value")
            values[name] = True
            continue
        if not equals:
            if position == len(arguments):
                raise Usage(f"--{name} needs a value: --{name}={options[name]} "
                            f"or --{name} {options[name]}")
            value = arguments[position]
            position += 1
        values[name] = value
    return values, others


def whole_number(text, what, least=1):
    """A count or a number of seconds from the command line."""
    if not text.isdigit() or int(text) < least:
        raise Usage(f"{what} is a whole number, at least {least}: {quoted(text)}")
    return int(text)


def out_folder(path, option="--out"):
    """A folder to write into, made when missing; a file in its place is
    refused rather than replaced."""
    if os.path.lexists(path) and not os.path.isdir(path):
        raise Usage(f"{option} {quoted(path)} is not a folder")
    os.makedirs(path, exist_ok=True)
    return path


@contextlib.contextmanager
def replacing(path):
    """A new file of our own beside path (binary, for writing), renamed over
    path when the block ends well: a reader never finds half of it, and a
    link or a file at path is replaced, never written through. A failed or
    stopped write leaves no temporary."""
    handle, temporary = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".",
                                         suffix=".tmp", dir=os.path.dirname(path) or ".")
    try:
        with os.fdopen(handle, "w+b") as file:
            yield file
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def write_whole(path, data):
    with replacing(path) as file:
        file.write(data)


def run(tool, main):
    """Runs main() and ends the process with a defined exit code and at
    most one line on standard error."""
    # SIGTERM, SIGHUP and SIGINT end the tool the normal way, so what it
    # started (DOSBox, a build, a temporary folder, a half-written zip) goes
    # with it. One the caller ignores (nohup, a background job) stays
    # ignored.
    for number in (signal.SIGTERM, signal.SIGHUP):
        if signal.getsignal(number) == signal.SIG_DFL:
            signal.signal(number, ended_by_signal)
    if signal.getsignal(signal.SIGINT) is signal.default_int_handler:
        signal.signal(signal.SIGINT, interrupted)
    # A stream the caller closed drops what goes to it, as a closed pipe does.
    for name in ("stdout", "stderr"):
        if getattr(sys, name) is None:
            setattr(sys, name, open(os.devnull, "w"))
    # Paths that are not UTF-8 are printed as the bytes they are.
    sys.stdout.reconfigure(errors="surrogateescape")
    try:
        try:
            code = main() or 0
        except SystemExit as end:
            code = end.code
        sys.stdout.flush()
    except Usage as message:
        code = report(tool, str(message), USAGE_CODE)
    except BrokenPipeError:
        # The reader has all it wanted; the rest of the output goes nowhere.
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        code = CLOSED_PIPE_CODE
    except KeyboardInterrupt:
        code = 130
    except subprocess.CalledProcessError as error:
        code = report(tool, f"{os.path.basename(str(error.cmd[0]))} failed "
                      f"(exit code {error.returncode})", FAILURE_CODE)
    except OSError as error:
        # A rename names both paths: the one in place is what the user gave.
        path = error.filename2 if error.filename2 is not None else error.filename
        where = f"{quoted(path)}: " if path is not None else ""
        code = report(tool, f"{where}{error.strerror or error}", USAGE_CODE)
    sys.exit(code)


def descendants():
    """The processes this one started, and theirs, from /proc."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", "rb") as file:
                stat = file.read()
        except OSError:
            continue  # gone meanwhile
        # The name in parentheses may hold blanks and parentheses itself.
        fields = stat[stat.rfind(b")") + 2:].split()
        if len(fields) > 1:
            children.setdefault(int(fields[1]), []).append(int(name))
    found, waiting = [], [os.getpid()]
    while waiting:
        for child in children.get(waiting.pop(), []):
            found.append(child)
            waiting.append(child)
    return found


def stop_descendants(number):
    """Passes a stop on to what the tool started: a child waited for in a
    worker thread, or one a killed child leaves behind (ninja's compilers
    under cmake), would run on otherwise."""
    for pid in descendants():
        try:
            os.kill(pid, number)
        except OSError:
            pass


def ended_by_signal(number, _frame):
    stop_descendants(number)
    raise SystemExit(128 + number)


def interrupted(number, _frame):
    stop_descendants(number)
    raise KeyboardInterrupt


def report(tool, message, code):
    try:
        print(f"{tool}: {message}", file=sys.stderr, flush=True)
    except OSError:
        pass
    return code
