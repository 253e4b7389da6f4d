"""Serves a page folder on localhost with `python3 -m http.server`, as any
static host would, for the page checks and the page's benchmark."""
import contextlib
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
