#!/usr/bin/env python3
"""Opens the DOS build in a DOSBox window: an S3 VGA with VESA, an SB16 at
220h (IRQ 7, DMA 1, high DMA 5), 16 MB. The DOS parameters are passed on to
TAVLIN.EXE exactly as given; when it ends DOSBox stays at its prompt
(unless --exit).

    tools/run-dosbox [--demo] [--cd-image FILE.cue] [--dos-dir DIR] [--exit]
                     [--print-config] [DOS parameters]

  --demo               run DEMO.EXE instead (it takes no parameters)
  --cd-image FILE.cue  mount the disc of a CUE sheet (BIN beside it) as D:
  --dos-dir DIR        a DOS build tree with the images (default: builds
                       build/dos-release)
  --exit               end DOSBox when the program ends
  --print-config       print the DOSBox configuration instead of starting it;
                       its C: folder is left in place (its path goes to
                       standard error)

Each option may be written --name=VALUE too. In the shell the CD switches
are quoted ('#p'): a word that begins with # starts a comment.

    tools/run-dosbox /v:7 /c:12
    tools/run-dosbox --cd-image music.cue '#p' /i
    tools/run-dosbox --demo --exit

C: is a temporary folder with copies of TAVLIN.EXE and DEMO.EXE, so nothing
the program or DOSBox does reaches the build tree; it is removed when DOSBox
ends. DOSBox's shell would act on some characters itself (% expands
variables, < > | redirect), so a DOS parameter or a path holding one of them
is refused, as is a line break. Needs a display.
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from tools.lib.tool_cli import Usage, parse, quoted, run  # noqa: E402

OPTIONS = {"demo": None, "cd-image": "FILE.cue", "dos-dir": "DIR", "exit": None,
           "print-config": None}
PROGRAMS = ("TAVLIN.EXE", "DEMO.EXE")
# What DOSBox's shell takes for itself in an autoexec line, and what a
# quoted mount path cannot hold.
SHELL_CHARACTERS = '%<>|'
PATH_CHARACTERS = SHELL_CHARACTERS + '"'
# DOS's command tail: 126 characters after the program's name.
MOST_TAIL_BYTES = 126


def host_bytes(text):
    """The bytes of an argument as the system gave them."""
    return os.fsencode(text)


def has_control(text):
    return any(byte < 0x20 or byte == 0x7F for byte in host_bytes(text))


def check_parameters(parameters, demo):
    for parameter in parameters:
        if has_control(parameter):
            raise Usage(f"a DOS parameter holds a control character: {quoted(parameter)}")
        found = [c for c in SHELL_CHARACTERS if c in parameter]
        if found:
            raise Usage(f"a DOS parameter holds {found[0]!r}, which DOSBox's shell would act on "
                        f"(% expands, < > | redirect): {quoted(parameter)}")
    if len(host_bytes(" " + " ".join(parameters))) > MOST_TAIL_BYTES:
        raise Usage(f"the DOS parameters are longer than DOS's {MOST_TAIL_BYTES}-character "
                    "command tail")
    if demo and parameters:
        raise Usage("the demo takes no DOS parameters")


def check_path(path, what):
    """A host path written into the configuration's autoexec."""
    if has_control(path) or any(c in path for c in PATH_CHARACTERS):
        raise Usage(f"{what} {quoted(path)} holds a character DOSBox's shell would act on "
                    f"(a control character or one of {PATH_CHARACTERS}); rename it or use "
                    "a link with a plain name")
    return path


def cd_image(path):
    if path is None:
        return None
    if not path.lower().endswith(".cue") or not os.path.isfile(path):
        raise Usage(f"--cd-image needs an existing CUE sheet (FILE.cue): {quoted(path)}")
    return check_path(os.path.abspath(path), "--cd-image")


def dos_images(folder, program):
    """The folder with the DOS images, built first when none is named."""
    if folder is None:
        folder = os.path.join(ROOT, "build", "dos-release")
        subprocess.run(["cmake", "-S", os.path.join(ROOT, "dos"), "-B", folder, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", folder, "--target", "tavlin_exe", "demo_exe"],
                       check=True, stdout=subprocess.DEVNULL)
    if not os.path.isfile(os.path.join(folder, program)):
        raise Usage(f"no {program} in {quoted(folder)} (--dos-dir)")
    return folder


def fill_drive_c(images, drive_c):
    """C: holds copies of the programs and nothing else."""
    os.mkdir(drive_c)
    for name in PROGRAMS:
        source = os.path.join(images, name)
        if os.path.isfile(source):
            shutil.copyfile(source, os.path.join(drive_c, name))


def config(drive_c, image, command, exit_after):
    mounts = [f'mount c "{drive_c}"']
    if image:
        mounts.append(f'imgmount d "{image}" -t iso')
    lines = mounts + ["c:", command] + (["exit"] if exit_after else [])
    return "\n".join(["[sdl]", "[dosbox]", "machine=svga_s3", "memsize=16", "[cpu]",
                      "core=auto", "cycles=auto", "[sblaster]", "sbtype=sb16", "sbbase=220",
                      "irq=7", "dma=1", "hdma=5", "[autoexec]"] + lines) + "\n"


def main():
    values, parameters = parse(sys.argv[1:], OPTIONS, __doc__, keep_others=True)
    program = "DEMO.EXE" if values.get("demo") else "TAVLIN.EXE"
    check_parameters(parameters, values.get("demo"))
    image = cd_image(values.get("cd-image"))
    images = dos_images(values.get("dos-dir"), program)
    if not values.get("print-config") and shutil.which("dosbox") is None:
        raise Usage("dosbox is not installed (Debian: apt-get install dosbox)")
    folder = tempfile.mkdtemp(prefix="tavlin-dosbox-")
    try:
        drive_c = check_path(os.path.join(folder, "c"), "the temporary folder (TMPDIR)")
        fill_drive_c(images, drive_c)
        text = config(drive_c, image, " ".join([program] + parameters), values.get("exit"))
        if values.get("print-config"):
            sys.stdout.buffer.write(host_bytes(text))
            print(f"run-dosbox: C: is {drive_c}; remove {folder} when done", file=sys.stderr)
            folder = None
            return 0
        path = os.path.join(folder, "dosbox.conf")
        with open(path, "wb") as file:
            file.write(host_bytes(text))
        return subprocess.run(["dosbox", "-conf", path]).returncode
    finally:
        if folder is not None:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    run("run-dosbox", main)
