#!/usr/bin/env python3
"""Builds build/web/: a static page folder that works offline from any
static host.

- index.html: Tavlin and the demo on the host build's simulated PC,
  compiled to WebAssembly with Debian's Emscripten (tavlin.wasm, demo.wasm:
  the CMake tree host/web/CMakeLists.txt, configured with emcmake, from the
  same program and simulator sources as the host build, with the front end
  core and the page's own front end), drawn with the VGA console fonts.
- dos.html: the DOS build (TAVLIN.EXE, DEMO.EXE) on DOSBox-X compiled to
  WebAssembly (the npm package `emulators`, installed by `npm ci`).

    tools/build-web [--dos-dir DIR] [--out DIR] [--objects DIR] [--no-dos-page] [--werror]
                    [--names]
    python3 -m http.server -d build/web 8000     # then open localhost:8000

Without --dos-dir it builds the DOS images in build/dos-release first.
--objects is the WebAssembly tree, kept between builds (default
build/web-objects); --no-dos-page leaves out the DOSBox-X page; --werror
stops the build on a compiler warning (the tests build so); --names keeps the
modules' function names, for a profile (tools/bench/web-profile).
Each option may be written --name=VALUE too. --out must be missing, empty
or a page this tool built (it holds nothing else); the new page takes its
place only once it is whole.
"""
import json
import os
import re
import shutil
import subprocess
import sys
from types import SimpleNamespace

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
from tools.web import page_folder  # noqa: E402
from tools.web import vga_font  # noqa: E402
from tools.lib.tool_cli import parse, run  # noqa: E402

PAGE = os.path.join(ROOT, "packaging", "web")
EMULATORS = os.path.join(ROOT, "node_modules", "emulators")

OPTIONS = {"dos-dir": "DIR", "out": "DIR", "objects": "DIR", "no-dos-page": None, "werror": None,
           "names": None}
WEB_TREE = os.path.join(ROOT, "host", "web")
MODULES = ["tavlin.js", "tavlin.wasm", "demo.js", "demo.wasm"]
# DOSBox-X and what loads it; the plain DOSBox and JSPI builds are not used.
EMULATOR_FILES = ["emulators.js", "wdosbox-x.js", "wdosbox-x.wasm", "wlibzip.js",
                  "wlibzip.wasm"]
# The page files that belong to the DOS page alone.
DOS_PAGE_FILES = {"dos.html", "dos-page.js"}


def environment():
    env = dict(os.environ)
    # Debian's acorn lies where this Node.js does not look by itself.
    env["NODE_PATH"] = os.pathsep.join(filter(None, ["/usr/share/nodejs", env.get("NODE_PATH")]))
    return env


def build_modules(out, tree, werror, names):
    """The page's WebAssembly modules, built in TREE, copied into OUT."""
    subprocess.run(["emcmake", "cmake", "-S", WEB_TREE, "-B", tree, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release", f"-DTAVLIN_WERROR={'ON' if werror else 'OFF'}",
                    f"-DTAVLIN_PAGE_NAMES={'ON' if names else 'OFF'}"],
                   check=True, stdout=subprocess.DEVNULL, env=environment())
    subprocess.run(["cmake", "--build", tree, "-j", "4"], check=True, stdout=subprocess.DEVNULL,
                   env=environment())
    for name in MODULES:
        shutil.copy(os.path.join(tree, "page", name), out)


def project_version():
    text = open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8").read()
    return re.search(r"project\(Tavlin VERSION ([0-9.]+)", text).group(1)


def build_images(folder):
    subprocess.run(["cmake", "-S", os.path.join(ROOT, "dos"), "-B", folder, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "--target", "tavlin_exe", "demo_exe"],
                   check=True, stdout=subprocess.DEVNULL)


def copy_page(out, fill, skip):
    for name in sorted(os.listdir(PAGE)):
        if name in skip:
            continue
        text = open(os.path.join(PAGE, name), encoding="utf-8").read()
        for key, value in fill.items():
            text = text.replace(key, value)
        target = os.path.join(out, name)
        with open(target, "w", encoding="utf-8") as file:
            file.write(text)
        # The front end's scripts are half their size without their comments
        # and spaces, and they are on the way to the first screen.
        if name.endswith(".js"):
            subprocess.run(["terser", target, "--compress", "--mangle", "-o", target], check=True,
                           env=environment())


def dos_page(out, dos_dir):
    """The DOSBox-X page's files; answers the emulators package's version."""
    if not os.path.isdir(os.path.join(EMULATORS, "dist")):
        sys.exit("build-web: node_modules/emulators is missing: run `npm ci` first")
    if dos_dir is None:
        dos_dir = os.path.join(ROOT, "build", "dos-release")
        build_images(dos_dir)
    for name in ("TAVLIN.EXE", "DEMO.EXE"):
        if not os.path.isfile(os.path.join(dos_dir, name)):
            sys.exit(f"build-web: no {name} in {dos_dir}")
    for name in EMULATOR_FILES:
        shutil.copy(os.path.join(EMULATORS, "dist", name), out)
    # The emulator's own licence travels beside it.
    shutil.copy(os.path.join(EMULATORS, "LICENSE"), os.path.join(out, "emulators-LICENSE.txt"))
    for name in ("TAVLIN.EXE", "DEMO.EXE"):
        shutil.copy(os.path.join(dos_dir, name), out)
    return json.load(open(os.path.join(EMULATORS, "package.json")))["version"]


def main():
    values, _ = parse(sys.argv[1:], OPTIONS, __doc__)
    args = SimpleNamespace(
        dos_dir=values.get("dos-dir"),
        out=page_folder.check(values.get("out", os.path.join(ROOT, "build", "web"))),
        objects=values.get("objects", os.path.join(ROOT, "build", "web-objects")),
        no_dos_page=values.get("no-dos-page", False),
        werror=values.get("werror", False),
        names=values.get("names", False))
    for tool, package in (("em++", "emscripten"), ("emcmake", "emscripten"),
                          ("terser", "terser"), ("ninja", "ninja-build")):
        if shutil.which(tool) is None:
            sys.exit(f"build-web: {tool} is missing (Debian package {package})")
    with page_folder.staged(args.out) as out:
        build_page(out, args)
    print(os.path.abspath(args.out))


def build_page(out, args):
    build_modules(out, os.path.abspath(args.objects), args.werror, args.names)
    with open(os.path.join(out, "vga-font.bin"), "wb") as file:
        file.write(vga_font.build())
    shutil.copy(os.path.join(ROOT, "LICENSE"), os.path.join(out, "LICENSE.txt"))
    fill = {"@VERSION@": project_version(), "@PAGE_FILES@": json.dumps(offline_files())}
    skip = set()
    if args.no_dos_page:
        skip = DOS_PAGE_FILES
    else:
        fill["@EMULATORS_VERSION@"] = dos_page(out, args.dos_dir)
    copy_page(out, fill, skip)


def offline_files():
    """What the service worker keeps for a visit with no network: every
    file of the simulated PC's page (the DOSBox-X page is not kept)."""
    own = [name for name in os.listdir(PAGE) if name not in DOS_PAGE_FILES and name != "sw.js"]
    return ["./"] + sorted(MODULES + ["vga-font.bin", "LICENSE.txt"] + own)


if __name__ == "__main__":
    run("build-web", main)
