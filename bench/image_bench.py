#!/usr/bin/env python3
"""Image loading and editing.

1. loadimg of a 2048 x 2048 PNG (RGBA) and JPEG: file read, decode and
   upload, against the bare libspng / TurboJPEG decode of the same files in
   the same run (the floor; target at most 1.25x) and LÖVE 11's
   love.graphics.newImage of the same files (target: faster). Our decode
   into the texture layout without the upload is shown too. The median of
   the 15 steady loads of each run, with the fastest and slowest load beside
   it; ratios are medians of the per-round ratios with their min-max.
   The first 3 loads of a fresh process (mean) against the steady-state
   load (target at most 1.2x).
2. Peak memory of one load (the rise of VmHWM over the resident size before
   it, in a fresh process) against the decoded size (2048 x 2048 x 4 bytes;
   target at most 3x).
3. Bitmap operations on the 2048 x 2048 image: box blur, Gaussian blur,
   bilinear scaling.
4. BMP and TGA files, whose pixel bytes the loader copies as stored or
   decodes: loadimg of a 2048 x 2048 24-bit BMP and 32-bit TGA (copied),
   and the helper's `headers` command: the texture loader and the codecs'
   header reader on 64 x 64 files of each path (ns per call) and on the
   2048 x 2048 ones (ms). With a second build, the ratio new / base (a base
   helper without the `headers` command is skipped).

Usage: bench/image_bench.py [BUILD_DIR [BASE_BUILD_DIR]]   (RelWithDebInfo or Release builds)
With a second build, both engines (and their decode helpers) are measured
side by side, taking turns run by run. Every process is pinned to core 0;
ROUNDS (default 3) runs of each, medians shown.
Needs Xvfb and Debian's love package.
"""
import base64
import os
import statistics
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from xvfb_display import virtual_display

build = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "build").resolve()
BUILDS = [build] + [Path(a).resolve() for a in sys.argv[2:3]]
HELPER = build / "bench" / "image_bench"
ROUNDS = int(os.environ.get("ROUNDS", "3"))
PIN = ["taskset", "-c", "0"]
DECODED_MB = 2048 * 2048 * 4 / 2**20
FILES = ["big.png", "big.jpg"]
COPIED_FILES = ["big.bmp", "big.tga"]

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
-- Median of the steady loads, peak of the first load, mean of the first
-- three, and the fastest and slowest steady load.
function report(name, times, peak_kb, first3)
  table.sort(times)
  print(string.format("RESULT %s %.2f %.1f %.2f %.2f %.2f", name, times[math.ceil(#times / 2)], peak_kb / 1024,
                      (first3[1] + first3[2] + first3[3]) / 3, times[1], times[#times]))
end
"""

ENGINE_GAME = LUA_COMMON + """
ffi.cdef[[ void glDeleteTextures(int n, const unsigned* textures); ]]
C_引擎_创建("bench", 60, 64, 64, true, true, true, "", false)
local name = os.getenv("BENCH_FILE")
local function delete(t) ffi.C.glDeleteTextures(1, ffi.new("unsigned[1]", t)) end
reset_peak()
local before = status_kb("VmRSS")
local first3 = {}
local start = now_ms()
local first = loadimg(name, 0)
first3[1] = now_ms() - start
local peak = status_kb("VmHWM") - before
delete(first)
for i = 2, 3 do
  start = now_ms()
  local t = loadimg(name, 0)
  first3[i] = now_ms() - start
  delete(t)
end
local times = {}
for i = 1, 15 do
  local start = now_ms()
  local t = loadimg(name, 0)
  times[i] = now_ms() - start
  delete(t)
end
report(name, times, peak, first3)
os.exit(0)
"""

LOVE_GAME = LUA_COMMON + """
function love.load()
  local name = os.getenv("BENCH_FILE")
  reset_peak()
  local before = status_kb("VmRSS")
  local first3 = {}
  local start = now_ms()
  local first = love.graphics.newImage(name)
  first3[1] = now_ms() - start
  local peak = status_kb("VmHWM") - before
  first:release()
  for i = 2, 3 do
    start = now_ms()
    local image = love.graphics.newImage(name)
    first3[i] = now_ms() - start
    image:release()
  end
  local times = {}
  for i = 1, 15 do
    local start = now_ms()
    local image = love.graphics.newImage(name)
    times[i] = now_ms() - start
    image:release()
  end
  report(name, times, peak, first3)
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
    """(median steady ms, peak MB, mean of the first 3 loads, fastest, slowest steady ms) of one run."""
    env = dict(os.environ, BENCH_FILE=name, VX_NONINTERACTIVE="1")
    out = subprocess.run(PIN + cmd, cwd=cwd, env=env, capture_output=True, text=True, timeout=300).stdout
    for line in out.splitlines():
        if "RESULT" in line:
            return tuple(float(v) for v in line[line.index("RESULT"):].split()[2:])
    raise RuntimeError(f"{cmd[0]} gave no result:\n{out}")


def medians(runs):
    return tuple(statistics.median(r[i] for r in runs) for i in range(len(runs[0])))


def spread(values):
    """Median and min-max of a list of figures, as text."""
    return f"{statistics.median(values):.2f} ({min(values):.2f}-{max(values):.2f})"


def floors(helper, game):
    """{kind: (bare decode ms, our decode into the texture layout ms)} of one helper run (medians of 15)."""
    out = subprocess.run(PIN + [str(helper), "floor", game], check=True, capture_output=True, text=True).stdout
    return {kind: (float(bare), float(layout)) for kind, bare, layout in (l.split() for l in out.splitlines())}


def header_figures(helper):
    """{(file, measure): value} of one `headers` run, or None when the helper lacks the command."""
    run = subprocess.run(PIN + [str(helper), "headers"], capture_output=True, text=True)
    if run.returncode != 0:
        return None
    figures = {}
    for line in run.stdout.splitlines():
        name, *pairs = line.split()
        for measure, value in zip(pairs[::2], pairs[1::2]):
            figures[(name, measure)] = float(value)
    return figures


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
            no_library = base64.b64encode(str(tmp / "none").encode()).decode()
            game_arg = base64.b64encode(str(game).encode()).decode()
            print(f"2048 x 2048 images: PNG {(game / 'big.png').stat().st_size / 2**20:.1f} MB, "
                  f"JPEG {(game / 'big.jpg').stat().st_size / 2**20:.1f} MB, decoded {DECODED_MB:.0f} MB; "
                  f"medians of {ROUNDS} runs, pinned to core 0, sides in turn")

            # Every round runs each side once, in turn: load hits them alike.
            ours = {(b, n): [] for b in BUILDS for n in FILES}
            theirs = {n: [] for n in FILES}
            floor = []
            copied = {(b, n): [] for b in BUILDS for n in COPIED_FILES}
            header_runs = {b: [] for b in BUILDS}
            for _ in range(ROUNDS):
                # The bare decodes are the same libraries whichever build: one helper measures them.
                floor.append(floors(HELPER, game))
                for b in BUILDS:
                    header_runs[b].append(header_figures(b / "bench" / "image_bench"))
                for name in COPIED_FILES:
                    for b in BUILDS:
                        copied[(b, name)].append(results([str(b / "src" / "vxengine"), "1", no_library, game_arg],
                                                         game, name))
                for name in FILES:
                    for b in BUILDS:
                        ours[(b, name)].append(results([str(b / "src" / "vxengine"), "1", no_library, game_arg],
                                                       game, name))
                    theirs[name].append(results(["love", str(love)], love, name))

            label = {b: ("engine" if len(BUILDS) == 1 else "after" if b == BUILDS[0] else "before") for b in BUILDS}
            for name in FILES:
                kind = name.split(".")[1]
                love_steady, love_peak, love_first3, _, _ = medians(theirs[name])
                bare = statistics.median(f[kind][0] for f in floor)
                layout = statistics.median(f[kind][1] for f in floor)
                print(f"{name}: bare decode {bare:.1f} ms, our decode without upload {layout:.1f} ms "
                      f"-> {spread([f[kind][1] / f[kind][0] for f in floor])}x; "
                      f"LOVE newImage {love_steady:.1f} ms, first 3 loads / steady "
                      f"{spread([t[2] / t[0] for t in theirs[name]])}x, peak memory {love_peak:.0f} MB")
                for b in BUILDS:
                    runs = ours[(b, name)]
                    steady, peak, first3, fastest, slowest = medians(runs)
                    print(f"  [{label[b]}] loadimg {steady:.1f} ms (loads {fastest:.1f}-{slowest:.1f}) "
                          f"| / bare decode {spread([r[0] / f[kind][0] for r, f in zip(runs, floor)])}x "
                          f"(target <= 1.1) | / LOVE {spread([r[0] / t[0] for r, t in zip(runs, theirs[name])])} "
                          f"| first 3 loads {first3:.1f} ms / steady = {spread([r[2] / r[0] for r in runs])}x "
                          f"(target <= 2) | peak memory {peak:.0f} MB = {peak / DECODED_MB:.2f}x decoded")

            print("BMP and TGA loads whose pixel bytes are copied as stored (loadimg, ms, medians):")
            for name in COPIED_FILES:
                steady = {b: medians(copied[(b, name)])[0] for b in BUILDS}
                ratio = (f" -> after/before {spread([a[0] / b[0] for a, b in zip(*(copied[(b, name)] for b in BUILDS))])}"
                         if len(BUILDS) > 1 else "")
                print(f"  {name}: " + " | ".join(f"[{label[b]}] {steady[b]:.2f}" for b in BUILDS) + ratio)
            measured = [b for b in BUILDS if all(header_runs[b])]
            if measured:
                print("texture loader and header reader on BMP/TGA files (helper `headers`, medians):")
                keys = list(header_runs[measured[0]][0])
                for key in keys:
                    value = {b: statistics.median(r[key] for r in header_runs[b]) for b in measured}
                    ratio = (f" -> after/before {value[BUILDS[0]] / value[BUILDS[1]]:.3f}"
                             if len(measured) > 1 else "")
                    print(f"  {key[0]:24s} {key[1]:8s} " +
                          " | ".join(f"[{label[b]}] {value[b]:10.1f}" for b in measured) + ratio)
            for b in BUILDS:
                if b not in measured:
                    print(f"  [{label[b]}] helper has no `headers` command: skipped")

            edits = subprocess.run(PIN + [HELPER, "edit", game], check=True, capture_output=True, text=True).stdout
            print("bitmap operations on 2048 x 2048 (ms, median; each includes a fresh copy, 'copy' alone):")
            for line in edits.splitlines():
                what, ms = line.split()
                print(f"  {what:20s} {float(ms):8.1f}")


if __name__ == "__main__":
    main()
