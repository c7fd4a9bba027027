"""Helpers for running games with the real engine binary.

Game sources are written in UTF-8 in the tests and stored in GBK, as the
engine reads them. Debug mode runs hand the engine a pipe as the editor
output window and return everything the engine wrote to it.
"""
import base64
import os
import subprocess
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
    full_env = dict(os.environ, VX_NONINTERACTIVE="1", **(env or {}))
    proc = subprocess.Popen([VXENGINE, *items], cwd=folder, pass_fds=[write_fd],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            stdin=stdin, env=full_env)
    os.close(write_fd)
    with os.fdopen(read_fd, "rb") as editor:
        editor_bytes = editor.read()
    out, err = proc.communicate(timeout=timeout)
    return Run(proc.returncode, editor_bytes.decode("gbk", errors="replace"),
               out.decode("utf-8", errors="replace"), err.decode("utf-8", errors="replace"))


def run_packaged(executable: Path, args=(), timeout=60, env=None) -> Run:
    full_env = dict(os.environ, VX_NONINTERACTIVE="1", **(env or {}))
    proc = subprocess.run([str(executable), *args], capture_output=True, timeout=timeout, env=full_env)
    return Run(proc.returncode, "", proc.stdout.decode("gbk", errors="replace"),
               proc.stderr.decode("utf-8", errors="replace"))


def vxtool(*args, check=True, **kwargs) -> subprocess.CompletedProcess:
    return subprocess.run([VXTOOL, *map(str, args)], capture_output=True, check=check, **kwargs)
