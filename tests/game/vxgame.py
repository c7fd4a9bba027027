"""Helpers for running games with the real engine binary.

Game sources are written in UTF-8 in the tests and stored in GBK, as the
engine reads them. Debug mode runs hand the engine a pipe as the editor
output window and return everything the engine wrote to it.
"""
import base64
import contextlib
import os
import re
import signal
import struct
import subprocess
import threading
import time
import zlib
from dataclasses import dataclass
from pathlib import Path

VXENGINE = os.environ.get("VXENGINE", "vxengine")
VXTOOL = os.environ.get("VXTOOL", "vxtool")


def gbk(text: str) -> bytes:
    return text.encode("gbk")


def write_game(folder: Path, files: dict) -> Path:
    """Writes a game folder: str contents are stored as GBK, bytes as given."""
    folder.mkdir(parents=True, exist_ok=True)
    for name, content in files.items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(gbk(content) if isinstance(content, str) else content)
    return folder


def png_bytes(rows) -> bytes:
    """An 8-bit RGB PNG of rows (top row first) of (r, g, b) pixels."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def b64(text: str) -> str:
    return base64.b64encode(gbk(text)).decode("ascii")


@dataclass
class Run:
    returncode: int
    editor: str   # what reached the editor output window, decoded from GBK
    stdout: str
    stderr: str

    def error_txt(self, folder: Path) -> str:
        return (folder / "error.txt").read_bytes().decode("gbk")


def run_debug(folder: Path, library_file: str = "", handle=None, timeout=60,
              env=None, args=None, stdin=None) -> Run:
    """Runs `folder` in debug mode (three items) with a pipe as the editor."""
    read_fd, write_fd = os.pipe()
    items = args if args is not None else [
        str(write_fd) if handle is None else handle,
        b64(library_file or str(folder / "no-library-file")),
        b64(str(folder)),
    ]
    full_env = {**os.environ, "VX_NONINTERACTIVE": "1", **(env or {})}
    proc = subprocess.Popen([VXENGINE, *items], cwd=folder, pass_fds=[write_fd],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            stdin=stdin, env=full_env)
    os.close(write_fd)
    with os.fdopen(read_fd, "rb") as editor:
        editor_bytes = editor.read()
    out, err = proc.communicate(timeout=timeout)
    return Run(proc.returncode, editor_bytes.decode("gbk", errors="replace"),
               out.decode("utf-8", errors="replace"), err.decode("utf-8", errors="replace"))


class RunningGame:
    """A game running in debug mode whose editor output is read as it comes,
    so a test can wait for the game to report something, act on the window
    (signals, xdotool) and wait again. Use as a context manager; finish()
    waits for the end and returns the Run. With `command` it runs that
    instead (a packaged game, `vxtool run`), and its standard output takes
    the editor's place (`vxtool run` writes it in UTF-8: pass the encoding)."""

    def __init__(self, folder: Path, env=None, timeout=60, command=None, encoding="gbk"):
        self.encoding = encoding
        read_fd, write_fd = os.pipe()
        full_env = {**os.environ, "VX_NONINTERACTIVE": "1", **(env or {})}
        if command is None:
            items = [str(write_fd), b64(str(folder / "no-library-file")), b64(str(folder))]
            self.proc = subprocess.Popen([VXENGINE, *items], cwd=folder, pass_fds=[write_fd],
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=full_env)
        else:
            self.proc = subprocess.Popen([str(c) for c in command], cwd=folder, stdout=write_fd,
                                         stderr=subprocess.PIPE, env=full_env)
        os.close(write_fd)
        self.timeout = timeout
        self._bytes = bytearray()
        self._changed = threading.Condition()
        self._reader = threading.Thread(target=self._read, args=(read_fd,), daemon=True)
        self._reader.start()

    def _read(self, fd):
        with os.fdopen(fd, "rb", buffering=0) as editor:
            while chunk := editor.read(65536):
                with self._changed:
                    self._bytes += chunk
                    self._changed.notify_all()

    @property
    def editor(self) -> str:
        with self._changed:
            return self._bytes.decode(self.encoding, errors="replace")

    def wait_for(self, pattern: str, timeout=20, start=0) -> re.Match:
        """Waits until the editor output (from character `start` on) matches
        the regular expression; fails with the output so far."""
        deadline = time.monotonic() + timeout
        with self._changed:
            while True:
                text = self._bytes.decode(self.encoding, errors="replace")
                match = re.compile(pattern).search(text, start)
                if match:
                    return match
                remaining = deadline - time.monotonic()
                if remaining <= 0 or (self.proc.poll() is not None and not self._reader.is_alive()):
                    raise AssertionError(f"no {pattern!r} in editor output:\n{text}")
                self._changed.wait(min(remaining, 0.2))

    def signal(self, number=signal.SIGTERM):
        self.proc.send_signal(number)

    def finish(self, timeout=None) -> Run:
        out, err = self.proc.communicate(timeout=timeout or self.timeout)
        self._reader.join(timeout=10)
        return Run(self.proc.returncode, self.editor, (out or b"").decode("utf-8", errors="replace"),
                   err.decode("utf-8", errors="replace"))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.communicate()
        self._reader.join(timeout=10)


def start_debug(folder: Path, env=None, timeout=60) -> RunningGame:
    """Starts `folder` in debug mode and returns at once (see RunningGame)."""
    return RunningGame(folder, env=env, timeout=timeout)


@contextlib.contextmanager
def ready_game(folder: Path, main_lua: str, env=None):
    """Writes `main_lua` into `folder`, starts it in debug mode and waits for
    its line "ready <window id>"; the running game carries .window and .folder."""
    write_game(folder, {"main.lua": main_lua})
    with start_debug(folder, env=env) as running:
        running.window = running.wait_for(r"ready (\d+)").group(1)
        running.folder = folder
        yield running


# Packaged games' standard output as raw GBK, whatever the locale (the
# conversion to the locale's encoding has tests of its own).
RAW_GBK_OUTPUT = {"VX_OUTPUT_ENCODING": "gbk"}


def start_packaged(executable: Path, env=None, timeout=60) -> RunningGame:
    """Starts a packaged game from its folder and returns at once; its
    standard output (GBK, as `print` writes it there) reads like the editor
    output of start_debug."""
    return RunningGame(Path(executable).parent, env={**RAW_GBK_OUTPUT, **(env or {})}, timeout=timeout,
                       command=[executable])


def run_packaged(executable: Path, args=(), timeout=60, env=None) -> Run:
    full_env = {**os.environ, "VX_NONINTERACTIVE": "1", **RAW_GBK_OUTPUT, **(env or {})}
    proc = subprocess.run([str(executable), *args], capture_output=True, timeout=timeout, env=full_env)
    return Run(proc.returncode, "", proc.stdout.decode("gbk", errors="replace"),
               proc.stderr.decode("utf-8", errors="replace"))


def engine_image_size(data: bytes) -> int:
    """Where the engine's code ends in a packaged game: the end of the last
    segment of the (stripped) ELF image that vxtool copied."""
    phoff, = struct.unpack_from("<Q", data, 0x20)
    phentsize, phnum = struct.unpack_from("<HH", data, 0x36)
    ends = [phoff + phentsize * phnum]
    for i in range(phnum):
        offset, = struct.unpack_from("<Q", data, phoff + i * phentsize + 8)
        filesz, = struct.unpack_from("<Q", data, phoff + i * phentsize + 32)
        ends.append(offset + filesz)
    return max(ends)


def vxtool(*args, check=True, **kwargs) -> subprocess.CompletedProcess:
    return subprocess.run([VXTOOL, *map(str, args)], capture_output=True, check=check, **kwargs)
