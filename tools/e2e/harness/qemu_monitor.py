"""A client of QEMU's human monitor on a Unix socket: one command at a
time, its answer read up to the next "(qemu) " prompt. The monitor echoes
each command with terminal escapes, so answers are taken from the prompt,
never from the echo. When QEMU ends, the socket closes: the client stops
reading then (an empty read repeated would spin for ever)."""
import socket
import time

PROMPT = b"(qemu) "
CONNECT_SECONDS = 10


class MonitorClosed(Exception):
    """QEMU closed the monitor (it ended)."""


class Monitor:
    def __init__(self, path, alive):
        """Connects to the socket QEMU serves at path; alive() answers
        whether QEMU still runs, so a QEMU that died early is not waited for."""
        deadline = time.time() + CONNECT_SECONDS
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        while True:
            try:
                self.socket.connect(path)
                break
            except (FileNotFoundError, ConnectionRefusedError):
                if not alive() or time.time() > deadline:
                    self.socket.close()
                    raise MonitorClosed("QEMU's monitor socket never opened")
                time.sleep(0.02)
        self.socket.settimeout(CONNECT_SECONDS)
        self.read_answer()  # the greeting

    def read_answer(self):
        answer = b""
        while not answer.endswith(PROMPT):
            try:
                data = self.socket.recv(65536)
            except (ConnectionResetError, socket.timeout):
                data = b""
            if not data:
                raise MonitorClosed("QEMU's monitor closed")
            answer += data
        return answer[:-len(PROMPT)].decode("latin-1")

    def command(self, text):
        try:
            self.socket.sendall(text.encode("ascii") + b"\n")
        except (BrokenPipeError, ConnectionResetError):
            raise MonitorClosed("QEMU's monitor closed")
        return self.read_answer()

    def close(self):
        self.socket.close()
