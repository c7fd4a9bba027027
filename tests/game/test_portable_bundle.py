"""A bundled game runs on a player's machine that has only a desktop's own
libraries: every library the bundled engine and the Windows library beside it
need (transitively) is one a desktop carries, and the game loads a PNG and a
JPEG, opens OGG and MP3 sounds and draws a frame with every other library of
the system hidden from the loader. The hiding happens in a private mount
namespace: a tmpfs over the library folder holds links to the desktop's
libraries only (the C library, X11, OpenGL, fontconfig, FreeType, zlib,
SDL2, Mesa, and what these need; the engine opens all but the C library
and zlib when first needed). A game that opens no window runs with the C
library and zlib alone."""
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

from soundcheck import disk_audio, tone, write_sound
from vxgame import RAW_GBK_OUTPUT, VXENGINE, png_bytes, vxtool, write_game

LIBRARY_DIR = Path("/usr/lib/x86_64-linux-gnu")

# What any Linux desktop has: the C library, OpenGL (glvnd and Mesa), X11,
# fontconfig and FreeType with the libraries they use, zlib.
DESKTOP = re.compile(r"""(linux-vdso\.so\.1|ld-linux-x86-64\.so\.2|lib(c|m|dl|pthread|rt)\.so\.\d
  |lib(GL|OpenGL|GLX|GLdispatch|EGL)\.so\.\d|libX(11|au|dmcp|ext)\.so\.\d|libxcb\.so\.1
  |libfontconfig\.so\.1|libfreetype\.so\.6|libpng16\.so\.16|libz\.so\.1|libexpat\.so\.1
  |libbrotli(dec|common)\.so\.1|libbsd\.so\.0|libmd\.so\.0)$""", re.X)

# The libraries left visible when the others are hidden: these with all they
# load. The desktop's own (as above), SDL2 and Mesa.
DESKTOP_ROOTS = ["libc.so.6", "libm.so.6", "libX11.so.6", "libOpenGL.so.0", "libfontconfig.so.1",
                 "libfreetype.so.6", "libz.so.1", "libSDL2-2.0.so.0", "libGL.so.1", "libEGL.so.1",
                 "libGLX_mesa.so.0", "libEGL_mesa.so.0", "libgbm.so.1", "dri/swrast_dri.so"]

GAME = """
C_引擎_创建("便携", 30, 32, 32, true, true, true, "", false)
local ffi = require("ffi")
ffi.cdef[[
void glBindTexture(unsigned target, unsigned texture);
void glBegin(unsigned mode);
void glEnd(void);
void glTexCoord2f(float s, float t);
void glVertex2f(float x, float y);
]]
local gl = ffi.C
local red = C_图保存W(C_图创建L("red.png", false))
local photo = C_图创建L("photo.jpg", false)
print("jpeg", C_图取宽(photo), C_图取高(photo))
BASS_Init()
print("ogg", BASS_ChannelGetLength(BASS_StreamCreateFile("a.ogg")))
print("mp3", BASS_ChannelGetLength(BASS_StreamCreateFile("b.mp3")) > 0)
local frame = 0
function 屏幕逻辑() end
function 屏幕渲染()
  gl.glBindTexture(0x0DE1, red)
  gl.glBegin(7)
  gl.glTexCoord2f(0, 1) gl.glVertex2f(0, 0)
  gl.glTexCoord2f(1, 1) gl.glVertex2f(16, 0)
  gl.glTexCoord2f(1, 0) gl.glVertex2f(16, 16)
  gl.glTexCoord2f(0, 0) gl.glVertex2f(0, 16)
  gl.glEnd()
  frame = frame + 1
  if frame == 4 then  -- the presented frame is the previous one
    print("pixel", C_图取色(C_图创建J(false), 5, 5))
    os.exit(0)
  end
end
"""


def resolved_libraries(*files) -> dict:
    """The libraries the loader maps for files, transitively: name -> path."""
    found = {}
    for file in files:
        out = subprocess.run(["ldd", str(file)], capture_output=True, text=True, check=True).stdout
        for line in out.splitlines():
            match = re.match(r"\s*(\S+)(?: => (\S+))?", line)
            assert "not found" not in line, line
            found[Path(match.group(1)).name] = match.group(2) or match.group(1)
    return found


@pytest.fixture
def bundle(tmp_path):
    game = write_game(tmp_path / "source", {"main.lua": GAME})
    (game / "red.png").write_bytes(png_bytes([[(255, 0, 0)] * 4] * 4))
    subprocess.run(["convert", "-size", "24x12", "gradient:blue-yellow", "-quality", "90",
                    str(game / "photo.jpg")], check=True)
    write_sound(game / "a.ogg", tone(440, 0.3), 0.5)
    write_sound(game / "b.mp3", tone(440, 0.3), 0.5)
    exe = tmp_path / "bundle" / "portable"
    vxtool("bundle", game, "-o", exe, "--engine", VXENGINE)
    return exe


def test_the_bundle_needs_only_desktop_libraries(bundle):
    libraries = resolved_libraries(bundle, bundle.parent / "libvxwin32.so")
    foreign = sorted(name for name in libraries if not DESKTOP.match(name))
    assert foreign == []


HIDE = """
import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
def mount(source, target, kind, flags):
    if libc.mount(source.encode(), target.encode(), kind.encode() if kind else None, flags, None) != 0:
        raise OSError(ctypes.get_errno(), f"mount {target}")
MS_BIND, MS_REC, MS_PRIVATE = 0x1000, 0x4000, 0x40000
library_dir, real, keep = sys.argv[1], sys.argv[2], set(sys.argv[3].split(":"))
shown = [name for name in os.listdir(library_dir)
         if ".so" not in name or os.path.isdir(os.path.join(library_dir, name))
         or os.path.realpath(os.path.join(library_dir, name)) in keep]
mount("none", "/", None, MS_REC | MS_PRIVATE)
mount(library_dir, real, None, MS_BIND)
mount("tmpfs", library_dir, "tmpfs", 0)
for name in shown:
    os.symlink(os.path.join(real, name), os.path.join(library_dir, name))
os.execv(sys.argv[4], sys.argv[4:])
"""


def hiding_run(keep_roots, command, tmp_path, **kwargs):
    """Runs command where only the libraries keep_roots name, with all they load, are visible."""
    keep = {os.path.realpath(path)
            for path in resolved_libraries(*(LIBRARY_DIR / root for root in keep_roots)).values()}
    keep |= {os.path.realpath(LIBRARY_DIR / root) for root in keep_roots}
    real = tmp_path / "real-libraries"
    real.mkdir(exist_ok=True)
    unshare = ["unshare", "-m"] if os.geteuid() == 0 else ["unshare", "-rm"]
    if subprocess.run([*unshare, "true"], capture_output=True).returncode != 0:
        pytest.skip("the kernel refuses a private mount namespace (unshare -m), so no library can be hidden")
    return subprocess.run([*unshare, sys.executable, "-c", HIDE, str(LIBRARY_DIR), str(real), ":".join(keep),
                           *map(str, command)], capture_output=True, **kwargs)


def test_the_bundle_draws_with_every_other_library_hidden(bundle, tmp_path, display):
    env = {**os.environ, **RAW_GBK_OUTPUT, **disk_audio(tmp_path / "out.raw"), "VX_NONINTERACTIVE": "1"}
    run = hiding_run(DESKTOP_ROOTS, [bundle], tmp_path, env=env, timeout=120, cwd=bundle.parent)
    assert run.returncode == 0, run.stderr.decode(errors="replace")
    assert run.stdout.decode("gbk").split("\n") == [
        "jpeg\t24\t12", "ogg\t44100", "mp3\ttrue", f"pixel\t{-65536}", ""]

    # The hiding worked: a library the desktop lacks, present on this machine, does not load in there.
    hidden = [name for name in ("libspng.so.0", "libkissfft-float.so.131", "libluajit-5.1.so.2")
              if (LIBRARY_DIR / name).exists()]
    probe = "import ctypes, sys\nfor n in sys.argv[1:]:\n try: ctypes.CDLL(n); print(n)\n except OSError: pass\n"
    loaded = hiding_run(DESKTOP_ROOTS, [sys.executable, "-c", probe, *hidden], tmp_path, text=True)
    assert loaded.returncode == 0, loaded.stderr
    assert loaded.stdout == ""


# A game that opens no window (a tool, a converter, a test runner) needs no
# display libraries: GL, X11, the font libraries and SDL open when first used.
HEADLESS = """
local ffi = require("ffi")
local kernel32 = ffi.load("kernel32")
ffi.cdef("unsigned int GetTickCount(void);")
local f = io.open("out.txt", "w") f:write("written") f:close()
print("ticks", kernel32.GetTickCount() > 0, #io.open("out.txt"):read("*a"))
"""


def test_a_game_without_a_window_runs_with_only_the_c_library_and_zlib(tmp_path):
    game = write_game(tmp_path / "source", {"main.lua": HEADLESS})
    exe = tmp_path / "bundle" / "headless"
    vxtool("bundle", game, "-o", exe, "--engine", VXENGINE)
    env = {**os.environ, **RAW_GBK_OUTPUT, "VX_NONINTERACTIVE": "1"}
    env.pop("DISPLAY", None)
    run = hiding_run(["libc.so.6", "libm.so.6", "libz.so.1"], [exe], tmp_path, env=env, timeout=60, cwd=exe.parent)
    assert run.returncode == 0, run.stderr.decode(errors="replace")
    assert run.stderr == b""
    assert run.stdout.decode("gbk").split("\n") == ["ticks\ttrue\t7", ""]
