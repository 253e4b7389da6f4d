#!/usr/bin/env python3
"""The Debian package: tools/package-deb builds tavlin_VERSION_amd64.deb;
its files are the install tree under /usr and nothing else, its
dependencies come from dpkg-shlibdeps, lintian --pedantic finds nothing,
and a second build of the same commit in another build tree gives the same
bytes. Its metadata: the copyright file's Source, the changelog made from
CHANGES.md, docs over 4 KB compressed, the man pages' FILES under /usr, a
desktop entry that starts the mixer in a terminal, with its icon. As root
it is then installed with apt-get (the way a user would), run from
/usr/bin, and removed again; as another user it cannot be installed, so the
check stops after dpkg-deb and lintian and says so."""
import argparse
import glob
import gzip
import os
import re
import shutil
import subprocess
import sys

from tests.package.package_layout import INSTALLED_FILES

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
APT = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300"]


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def package_files(deb):
    listing = run(["dpkg-deb", "--contents", deb], check=True).stdout
    files = []
    for line in listing.splitlines():
        path = line.split()[-1]
        if not line.startswith("d"):
            files.append(path.removeprefix("./usr/"))
    return sorted(files)


def field(deb, name):
    return run(["dpkg-deb", "--field", deb, name], check=True).stdout.strip()


def dlopen_libraries():
    """Library names that host code passes to dlopen() as string literals:
    dpkg-shlibdeps cannot see them, so packaging/deb.cmake must name their
    packages."""
    names = set()
    for path in glob.glob(os.path.join(ROOT, "host", "**", "*.cpp"), recursive=True):
        text = open(path, encoding="utf-8", errors="replace").read()
        if "dlopen" in text:
            names.update(re.findall(r'"(lib[A-Za-z0-9_.+-]+\.so(?:\.[0-9]+)*)"', text))
    return sorted(names)


def package_of_library(name):
    owner = run(["dpkg", "-S", f"*/{name}"])
    return owner.stdout.split(":")[0] if owner.returncode == 0 else None


def no_build_paths(deb, work, failures):
    # The launchers must not look for anything in the build tree.
    unpacked = os.path.join(work, "unpacked")
    shutil.rmtree(unpacked, ignore_errors=True)
    subprocess.run(["dpkg-deb", "-x", deb, unpacked], check=True)
    for program in ("tavlin", "tavlin-demo"):
        dynamic = run(["readelf", "-d", os.path.join(unpacked, "usr", "bin", program)]).stdout
        if "RPATH" in dynamic or "RUNPATH" in dynamic:
            failures.append(f"{program} has an RPATH or RUNPATH")


def install_and_run(deb, failures):
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    installed = run(APT + ["install", "--reinstall", os.path.abspath(deb)], env=env)
    if installed.returncode != 0:
        failures.append(f"apt-get install failed: {installed.stderr[-500:]}")
        return
    try:
        listing = run(["/usr/bin/tavlin", "--state=none", "/v:7"])
        print("installed /usr/bin/tavlin /v:7 ->", listing.returncode)
        if "Master Volume     7   7" not in listing.stdout:
            failures.append(f"/usr/bin/tavlin /v:7 printed {listing.stdout[-300:]!r}")
        demo = run(["/usr/bin/tavlin-demo", "--state=none", "--keys=Esc"])
        if demo.returncode != 0:
            failures.append(f"/usr/bin/tavlin-demo --keys=Esc ended with {demo.returncode}")
        page = run(["man", "-w", "tavlin-demo"])
        if page.stdout.strip() != "/usr/share/man/man1/tavlin-demo.1.gz":
            failures.append(f"man -w tavlin-demo found {page.stdout.strip()!r}")
    finally:
        removed = run(APT + ["purge", "tavlin"], env=env)
        if removed.returncode != 0 or os.path.exists("/usr/bin/tavlin"):
            failures.append(f"apt-get purge tavlin failed: {removed.stderr[-300:]}")


def build(work, name):
    out = os.path.join(work, "dist-" + name)
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run(["sh", os.path.join(ROOT, "tools", "package-deb"), "--build",
                    os.path.join(work, "build-" + name), f"--out={out}"], check=True,
                   stdout=subprocess.DEVNULL)
    return out


def changes_entries():
    text = open(os.path.join(ROOT, "CHANGES.md"), encoding="utf-8").read()
    return re.findall(r"^## (\S+) \((\d{4}-\d\d-\d\d)\)", text, re.M)


def metadata_problems(deb, work, version):
    """What the unpacked package says about itself."""
    problems = []
    tree = os.path.join(work, "unpacked", "usr", "share")
    doc = os.path.join(tree, "doc", "tavlin")
    copyright_text = open(os.path.join(doc, "copyright"), encoding="utf-8").read()
    if not re.search(r"^Source: \S", copyright_text, re.M):
        problems.append("the copyright file has no Source field")
    changelog = gzip.open(os.path.join(doc, "changelog.gz"), "rt", encoding="utf-8").read()
    entries = changes_entries()
    heads = re.findall(r"^tavlin \((\S+)\) unstable", changelog, re.M)
    if heads != [v for v, _ in entries] or not heads or heads[0] != version:
        problems.append(f"the changelog's versions {heads} are not CHANGES.md's {entries}")
    for name in os.listdir(doc):
        size = os.path.getsize(os.path.join(doc, name))
        if not name.endswith(".gz") and name != "copyright" and size > 4096:
            problems.append(f"doc/tavlin/{name} has {size} bytes and is not compressed")
    # The users' README: no developer's tools, and every file it names is there.
    readme = open(os.path.join(doc, "README"), encoding="utf-8").read()
    if "tools/" in readme or "](docs/" in readme:
        problems.append("doc/tavlin/README is the developers' README")
    for name in re.findall(r"^    (\S+\.(?:md\.gz|gz))\s", readme, re.M):
        if not os.path.isfile(os.path.join(doc, name)):
            problems.append(f"doc/tavlin/README names {name}, which is not in the package")
    page = gzip.open(os.path.join(tree, "man", "man1", "tavlin.1.gz"), "rt",
                     encoding="utf-8").read()
    files = page.split(".SH FILES", 1)[-1].split(".SH ", 1)[0]
    if "/usr/share/doc/tavlin/" not in files or "@" in files:
        problems.append(f"tavlin(1)'s FILES does not name /usr/share/doc/tavlin: {files!r}")
    desktop = open(os.path.join(tree, "applications", "tavlin.desktop"), encoding="utf-8").read()
    for line in ("Terminal=true", "Exec=tavlin", "Icon=tavlin", "Type=Application"):
        if line not in desktop.splitlines():
            problems.append(f"the desktop entry lacks {line}")
    if not os.path.isfile(os.path.join(tree, "icons", "hicolor", "scalable", "apps",
                                       "tavlin.svg")):
        problems.append("the desktop entry's icon is not in the package")
    checked = run(["desktop-file-validate", os.path.join(tree, "applications", "tavlin.desktop")])
    if checked.returncode != 0 or checked.stdout.strip():
        problems.append(f"desktop-file-validate: {checked.stdout.strip()}")
    homepage = re.search(r'project\(Tavlin\b[^)]*HOMEPAGE_URL "([^"]+)"',
                         open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8").read())
    if homepage and field(deb, "Homepage") != homepage.group(1):
        problems.append(f"Homepage is {field(deb, 'Homepage')!r}, not {homepage.group(1)}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--version", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    debs = []
    for name in ("first", "second"):
        out = build(args.work, name)
        deb = os.path.join(out, f"tavlin_{args.version}_amd64.deb")
        if not os.path.isfile(deb):
            sys.exit(f"FAIL: no {deb}; the folder holds {os.listdir(out)}")
        print(f"built {deb}, {os.path.getsize(deb)} bytes")
        debs.append(deb)
    failures = []
    if open(debs[0], "rb").read() != open(debs[1], "rb").read():
        failures.append("two builds of one commit gave different packages")
    deb = debs[0]
    files = package_files(deb)
    if files != sorted(INSTALLED_FILES):
        failures.append(f"package files differ: extra {sorted(set(files) - set(INSTALLED_FILES))}, "
                        f"missing {sorted(set(INSTALLED_FILES) - set(files))}")
    if field(deb, "Version") != args.version or field(deb, "Package") != "tavlin":
        failures.append("package name or version is wrong")
    depends = field(deb, "Depends")
    print("Depends:", depends)
    for library in ("libc6", "libstdc++6", "libchafa0", "libpng16-16"):
        if library not in depends:
            failures.append(f"Depends lacks {library}")
    no_build_paths(deb, args.work, failures)
    failures += metadata_problems(deb, args.work, args.version)
    for library in dlopen_libraries():
        package = package_of_library(library)
        print(f"dlopen'ed {library}: package {package}")
        if package is None or not re.search(rf"(^|, ){re.escape(package)}\b", depends):
            failures.append(f"{library} is loaded with dlopen() but its package ({package}) is "
                            "not in TAVLIN_DLOPEN_DEPENDS (packaging/deb.cmake)")
    lintian = run(["lintian", "--pedantic", "--tag-display-limit", "0", deb])
    print(lintian.stdout.strip() or "lintian: no tags")
    errors = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:", "P:")]
    if errors or lintian.returncode not in (0, 1) or "E:" in lintian.stderr:
        failures.append(f"lintian: {errors or lintian.stderr.strip()}")
    if os.geteuid() == 0:
        install_and_run(deb, failures)
    else:
        print("not root: the package is checked with dpkg-deb and lintian only, not installed")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("the Debian package is complete, reproducible, lintian --pedantic clean" +
          (", installs and runs" if os.geteuid() == 0 else ""))


if __name__ == "__main__":
    main()
