#!/usr/bin/env python3
"""The page's link fails when an Asyncify list names a function the module
lacks (tools/web/checked_link.py): a small module linked with a list that
names its one function links; with a name of nothing, or a pattern that
matches nothing, the link fails and says which."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LINK = [sys.executable, os.path.join(ROOT, "tools", "web", "checked_link.py")]
SOURCE = '#include <emscripten.h>\nextern "C" EMSCRIPTEN_KEEPALIVE int Answer() { return 42; }\n'
CASES = [("a list of what is there", "'Answer'", 0, None),
         ("a name of nothing", "'Answer','Renamed'", 1, "Renamed"),
         ("a pattern that matches nothing", "'Answer','Gone*'", 1, "Gone*")]


def main():
    env = dict(os.environ)
    env["NODE_PATH"] = os.pathsep.join(filter(None, ["/usr/share/nodejs", env.get("NODE_PATH")]))
    work = tempfile.mkdtemp(prefix="tavlin-asyncify-")
    failures = 0
    try:
        source = os.path.join(work, "module.cpp")
        with open(source, "w") as file:
            file.write(SOURCE)
        obj = os.path.join(work, "module.o")
        subprocess.run(["em++", "-O2", "-c", source, "-o", obj], check=True, env=env)
        for what, names, code, said in CASES:
            run = subprocess.run([*LINK, "em++", "-O2", obj, "-o", os.path.join(work, "m.js"),
                                  "-sASYNCIFY=1", f"-sASYNCIFY_REMOVE=[{names}]"],
                                 capture_output=True, text=True, env=env)
            lines = [line for line in run.stderr.splitlines() if line.startswith("checked_link:")]
            fits = run.returncode == code and (said is None or (lines and said in lines[-1]))
            if code == 0:
                fits = fits and os.path.isfile(os.path.join(work, "m.wasm"))
            print(f"{'ok' if fits else 'FAIL'} {what}: exit {run.returncode}; {lines}")
            failures += 0 if fits else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
