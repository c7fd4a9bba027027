#!/usr/bin/env python3
"""Image loading and editing.

1. loadimg of a 2048 x 2048 PNG (RGBA) and JPEG: file read, decode and
   upload, against the bare libspng / TurboJPEG decode of the same files in
   the same run (the floor; target at most 1.25x) and LÖVE 11's
   love.graphics.newImage of the same files (target: faster). Our decode
   into the texture layout without the upload is shown too. Best of 15 loads
   each: the machine is shared, and other work only ever adds time.
2. Peak memory of one load (the rise of VmHWM over the resident size before
   it, in a fresh process) against the decoded size (2048 x 2048 x 4 bytes;
   target at most 3x).
3. Bitmap operations on the 2048 x 2048 image: box blur, Gaussian blur,
   bilinear scaling.

Usage: bench/image_bench.py [BUILD_DIR]   (a RelWithDebInfo or Release build)
Needs Xvfb and Debian's love package.
"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from xvfb_display import virtual_display

build = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "build").resolve()
ENGINE = build / "src" / "vxengine"
HELPER = build / "bench" / "image_bench"
DECODED_MB = 2048 * 2048 * 4 / 2**20
FILES = ["big.png", "big.jpg"]

# Shared by both games: a wall clock in milliseconds and /proc/self/status.
LUA_COMMON = """
local ffi = require("ffi")
ffi.cdef[[
typedef struct { int64_t tv_sec; int64_t tv_nsec; } bench_timespec;
int clock_gettime(int clock, bench_timespec* t);
]]
local ts = ffi.new("bench_timespec")
function now_ms() ffi.C.clock_gettime(1, ts) return tonumber(ts.tv_sec) * 1000 + tonumber(ts.tv_nsec) / 1e6 end
function status_kb(key)
  for line in io.lines("/proc/self/status") do
    local v = line:match("^" .. key .. ":%s+(%d+)")
    if v then return tonumber(v) end
  end
end
function reset_peak() local f = io.open("/proc/self/clear_refs", "w") f:write("5") f:close() end
function report(name, times, peak_kb)
  table.sort(times)
  print(string.format("RESULT %s %.2f %.1f", name, times[1], peak_kb / 1024))
end
"""

ENGINE_GAME = LUA_COMMON + """
ffi.cdef[[ void glDeleteTextures(int n, const unsigned* textures); ]]
C_引擎_创建("bench", 60, 64, 64, true, true, true, "", false)
local name = os.getenv("BENCH_FILE")
reset_peak()
local before = status_kb("VmRSS")
local first = loadimg(name, 0)
local peak = status_kb("VmHWM") - before
ffi.C.glDeleteTextures(1, ffi.new("unsigned[1]", first))
local times = {}
for i = 1, 15 do
  local start = now_ms()
  local t = loadimg(name, 0)
  times[i] = now_ms() - start
  ffi.C.glDeleteTextures(1, ffi.new("unsigned[1]", t))
end
report(name, times, peak)
os.exit(0)
"""

LOVE_GAME = LUA_COMMON + """
function love.load()
  local name = os.getenv("BENCH_FILE")
  reset_peak()
  local before = status_kb("VmRSS")
  local first = love.graphics.newImage(name)
  local peak = status_kb("VmHWM") - before
  first:release()
  local times = {}
  for i = 1, 15 do
    local start = now_ms()
    local image = love.graphics.newImage(name)
    times[i] = now_ms() - start
    image:release()
  end
  report(name, times, peak)
  love.event.quit()
end
"""

LOVE_CONF = """
function love.conf(t)
  t.window.width, t.window.height = 64, 64
  t.modules.audio, t.modules.sound, t.modules.joystick, t.modules.physics = false, false, false, false
end
"""


def results(cmd, cwd, name):
    env = dict(os.environ, BENCH_FILE=name, VX_NONINTERACTIVE="1")
    out = subprocess.run(cmd, cwd=cwd, env=env, capture_output=True, text=True, timeout=300).stdout
    for line in out.splitlines():
        if "RESULT" in line:
            _, _, ms, peak = line[line.index("RESULT"):].split()
            return float(ms), float(peak)
    raise RuntimeError(f"{cmd[0]} gave no result:\n{out}")


def main():
    with virtual_display():
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            game, love = tmp / "game", tmp / "love"
            game.mkdir()
            love.mkdir()
            subprocess.run([HELPER, "make", game], check=True)
            for name in FILES:
                shutil.copy(game / name, love / name)
            (game / "main.lua").write_bytes(ENGINE_GAME.encode("gbk"))
            (love / "main.lua").write_text(LOVE_GAME)
            (love / "conf.lua").write_text(LOVE_CONF)

            floor = {}
            for line in subprocess.run([HELPER, "floor", game], check=True, capture_output=True,
                                       text=True).stdout.splitlines():
                kind, bare, layout = line.split()
                floor[kind] = (float(bare), float(layout))
            no_library = base64.b64encode(str(tmp / "none").encode()).decode()
            engine_cmd = [str(ENGINE), "1", no_library, base64.b64encode(str(game).encode()).decode()]
            print(f"2048 x 2048 images: PNG {(game / 'big.png').stat().st_size / 2**20:.1f} MB, "
                  f"JPEG {(game / 'big.jpg').stat().st_size / 2**20:.1f} MB, decoded {DECODED_MB:.0f} MB")
            for name in FILES:
                ours, our_peak = results(engine_cmd, game, name)
                theirs, love_peak = results(["love", str(love)], love, name)
                bare, layout = floor[name.split(".")[1]]
                print(f"{name}: loadimg {ours:.1f} ms | bare decode {bare:.1f} ms -> {ours / bare:.2f}x "
                      f"(target <= 1.25); our decode without upload {layout:.1f} ms -> {layout / bare:.2f}x "
                      f"| LOVE newImage {theirs:.1f} ms -> ours/LOVE {ours / theirs:.2f} "
                      f"| peak memory {our_peak:.0f} MB = {our_peak / DECODED_MB:.2f}x decoded (target <= 3), "
                      f"LOVE {love_peak:.0f} MB")

            edits = subprocess.run([HELPER, "edit", game], check=True, capture_output=True, text=True).stdout
            print("bitmap operations on 2048 x 2048 (ms, median; each includes a fresh copy, 'copy' alone):")
            for line in edits.splitlines():
                what, ms = line.split()
                print(f"  {what:20s} {float(ms):8.1f}")


if __name__ == "__main__":
    main()
