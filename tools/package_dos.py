#!/usr/bin/env python3
"""Builds the DOS package dist/tavlin.zip as FreeDOS lays out a package
(docs/packaging.md says which conventions it follows):

    APPINFO/TAVLIN.LSM        the package's description (LSM Begin3)
    BIN/TAVLIN.EXE            the mixer
    BIN/DEMO.EXE              the demo
    DOC/TAVLIN/TAVLIN.TXT     the user's manual
    DOC/TAVLIN/LICENSE.TXT    the MIT licence
    SOURCE/TAVLIN/SOURCES.ZIP the sources the programs were built from

The package's name, TAVLIN, has at most 8 characters; the zip's entries
carry Unix modes (0755 for the programs, 0644 for the rest) besides their
DOS attributes. The texts go in as code page 437 with CR LF line ends; a
line over 79 characters stops the build. The version comes from the build
(CMakeLists.txt's project()).

    tools/package-dos [--dos-dir DIR] [--out DIR]

  --dos-dir DIR   a DOS build tree holding TAVLIN.EXE and DEMO.EXE (default:
                  builds them in build/dos-release first)
  --out DIR       where the zip goes (default dist), made when missing

Each option may be written --name=VALUE too.
"""
import datetime
import io
import os
import re
import subprocess
import sys
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from tools.lib.tool_cli import Usage, out_folder, parse, quoted, replacing, run  # noqa: E402

PACKAGING = os.path.join(ROOT, "packaging", "dos")
OPTIONS = {"dos-dir": "DIR", "out": "DIR"}
MAX_LINE = 79


PACKAGE = "TAVLIN"  # FreeDOS: at most 8 characters, a-z, 0-9 and _
PROGRAM_MODE = 0o755
FILE_MODE = 0o644


def project_field(pattern, what, required=True):
    text = open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8").read()
    found = re.search(r"project\(Tavlin\b[^)]*?" + pattern, text)
    if not found and required:
        sys.exit(f"package-dos: no {what} in CMakeLists.txt's project()")
    return found.group(1) if found else None


def project_version():
    return project_field(r"VERSION ([0-9.]+)", "version")


def primary_site():
    # The project's address when project() names one; else the sources this
    # package carries.
    return (project_field(r'HOMEPAGE_URL "([^"]+)"', "address", required=False) or
            f"the sources are in this package: SOURCE\\{PACKAGE}\\SOURCES.ZIP")


def source_files():
    """The tracked files of the tree, sorted: what the programs are built
    from, without build output."""
    try:
        listed = subprocess.run(["git", "-C", ROOT, "ls-files", "-z"], capture_output=True,
                                check=True).stdout.decode("utf-8").split("\0")
    except (OSError, subprocess.CalledProcessError):
        sys.exit("package-dos: the sources are read with git ls-files; no git tree here")
    return sorted(name for name in listed
                  if name and os.path.isfile(os.path.join(ROOT, name))
                  and not os.path.islink(os.path.join(ROOT, name)))


def zip_entry(name, stamp, mode):
    info = zipfile.ZipInfo(name, stamp)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, so that unzip gives the modes below
    info.external_attr = (0o100000 | mode) << 16 | 0x20  # regular file; DOS: archive
    return info


def sources_zip(stamp):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name in source_files():
            path = os.path.join(ROOT, name)
            mode = PROGRAM_MODE if os.access(path, os.X_OK) else FILE_MODE
            archive.writestr(zip_entry("tavlin/" + name, stamp, mode),
                             open(path, "rb").read())
    return buffer.getvalue()


def entered_date():
    # The last commit's date, so the same sources give the same package.
    try:
        out = subprocess.run(["git", "-C", ROOT, "log", "-1", "--format=%cs"],
                             capture_output=True, text=True, check=True).stdout.strip()
        if out:
            return out
    except (OSError, subprocess.CalledProcessError):
        pass
    return datetime.date.today().isoformat()


def dos_text(name, text):
    """UTF-8 text with LF ends as DOS wants it: CP437, CR LF."""
    lines = text.rstrip("\n").split("\n")
    for number, line in enumerate(lines, 1):
        if len(line) > MAX_LINE:
            sys.exit(f"package-dos: {name} line {number} has {len(line)} characters "
                     f"(at most {MAX_LINE})")
    try:
        return "\r\n".join(lines).encode("cp437") + b"\r\n"
    except UnicodeEncodeError as error:
        sys.exit(f"package-dos: {name} has a character outside code page 437: {error}")


def build_images(folder):
    subprocess.run(["cmake", "-S", os.path.join(ROOT, "dos"), "-B", folder, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "--target", "tavlin_exe", "demo_exe"],
                   check=True, stdout=subprocess.DEVNULL)


def main():
    values, _ = parse(sys.argv[1:], OPTIONS, __doc__)
    out = out_folder(values.get("out", os.path.join(ROOT, "dist")))
    dos_dir = values.get("dos-dir")
    if dos_dir is None:
        dos_dir = os.path.join(ROOT, "build", "dos-release")
        build_images(dos_dir)
    for name in ("TAVLIN.EXE", "DEMO.EXE"):
        if not os.path.isfile(os.path.join(dos_dir, name)):
            raise Usage(f"no {name} in {quoted(dos_dir)} (--dos-dir)")
    version = project_version()
    fill = {"@VERSION@": version, "@DATE@": entered_date(), "@PRIMARY_SITE@": primary_site()}

    def template(name):
        text = open(os.path.join(PACKAGING, name), encoding="utf-8").read()
        for key, value in fill.items():
            text = text.replace(key, value)
        return text

    stamp = tuple(int(part) for part in fill["@DATE@"].split("-")) + (12, 0, 0)
    lsm = f"APPINFO/{PACKAGE}.LSM"
    entries = [
        (lsm, dos_text(lsm, template("TAVLIN.LSM")), FILE_MODE),
        ("BIN/TAVLIN.EXE", open(os.path.join(dos_dir, "TAVLIN.EXE"), "rb").read(), PROGRAM_MODE),
        ("BIN/DEMO.EXE", open(os.path.join(dos_dir, "DEMO.EXE"), "rb").read(), PROGRAM_MODE),
        (f"DOC/{PACKAGE}/TAVLIN.TXT", dos_text("TAVLIN.TXT", template("TAVLIN.TXT")), FILE_MODE),
        (f"DOC/{PACKAGE}/LICENSE.TXT",
         dos_text("LICENSE", open(os.path.join(ROOT, "LICENSE"), encoding="utf-8").read()),
         FILE_MODE),
        (f"SOURCE/{PACKAGE}/SOURCES.ZIP", sources_zip(stamp), FILE_MODE),
    ]
    path = os.path.join(out, PACKAGE.lower() + ".zip")
    # Nothing is written through a link or into a file that is there already.
    with replacing(path) as file, zipfile.ZipFile(file, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data, mode in entries:
            archive.writestr(zip_entry(name, stamp, mode), data)
    print(path)


if __name__ == "__main__":
    run("package-dos", main)
