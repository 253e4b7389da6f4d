"""Serves a page folder on localhost with `python3 -m http.server`, as any
static host would, for the page checks and the page's benchmark."""
import contextlib
import os
import socket
import subprocess
import sys


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@contextlib.contextmanager
def serving(folder):
    """Answers the server's base address (http://127.0.0.1:PORT/) while it runs."""
    port = free_port()
    server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1",
                               "--directory", folder, str(port)], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        for _ in range(50):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                break
            except OSError:
                if server.poll() is not None:
                    raise SystemExit(f"FAIL: the page server for {folder} ended at its start")
                subprocess.run(["sleep", "0.1"])
        yield f"http://127.0.0.1:{port}/"
    finally:
        server.terminate()
        server.wait()


def node_on_page(folder, script, *arguments):
    """Runs `node SCRIPT URL ARGUMENTS...` against the page in FOLDER (built
    there by tools/build-web when it holds none), served while it runs;
    answers its exit code."""
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if not os.path.isfile(os.path.join(folder, "tavlin.wasm")):
        subprocess.run([sys.executable, os.path.join(root, "tools", "build-web"), "--no-dos-page",
                        "--out", folder], check=True, stdout=subprocess.DEVNULL)
    with serving(folder) as base:
        return subprocess.run(["node", script, base + "index.html", *arguments]).returncode
