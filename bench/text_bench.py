#!/usr/bin/env python3
"""Texture text per frame, against LÖVE 11 and plain textured quads.

1. Changing texts: a frame shows 100 texture texts whose contents change
   every frame (score counters of 10 Chinese and Latin characters), in
   high-frequency mode. LÖVE 11 prints the same strings with the same CJK
   TTF in the same run.
2. Unchanged texts: the same 100 texts that never change, against 100 plain
   textured quads drawn by the script through ffi OpenGL calls, each with a
   texture of its own made from the same text (so of the texts' size) and
   drawn at that size.
3. The same 100 script-drawn quads after the heap held and gave back a
   16 MB block (a 2048 x 2048 blank texture made and deleted first).

Each case runs FRAMES frames after a warm-up, without vertical sync or a
frame-rate cap, and reports milliseconds per frame (wall time, swap included),
the time inside the render function and the process's peak resident memory.
Every process is pinned to one core; each case runs ROUNDS times (median) and
the sides take turns. Runs under its own Xvfb (Mesa llvmpipe) unless DISPLAY
is set.

Usage: bench/text_bench.py [BUILD_DIR] [BASE_BUILD_DIR]   (RelWithDebInfo or Release builds)
With BASE_BUILD_DIR, its engine runs every case too, alternating with the
first, and the table shows both side by side (before / after a change).
Environment: ROUNDS (default 3).
"""
import base64
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

from xvfb_display import virtual_display

build = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "build").resolve()
BUILDS = [build] + ([Path(sys.argv[2]).resolve()] if len(sys.argv) > 2 else [])
ROUNDS = int(os.environ.get("ROUNDS", "3"))
PIN = ["taskset", "-c", "0"] if shutil.which("taskset") else []
FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
WARMUP, FRAMES, TEXTS = 30, 300, 100

# The text of object i in frame f, shared by both engines.
TEXT_LUA = 'string.format("得分%05d点HP", (f * 37 + i * 101) % 100000)'
POSITION_LUA = "((i - 1) % 5) * 160, math.floor((i - 1) / 5) * 28"

ENGINE_GAME = """
local ffi = require("ffi")
ffi.cdef[[
void glBegin(unsigned int); void glEnd(void); void glBindTexture(unsigned int, unsigned int);
void glTexCoord2i(int, int); void glVertex2i(int, int); void glPushMatrix(void); void glPopMatrix(void);
void glTranslatef(float, float, float); void glColor4ub(unsigned char, unsigned char, unsigned char, unsigned char);
void glClear(unsigned int); void glDeleteTextures(int, const unsigned int *);
int gettimeofday(void *, void *);
]]
local gl = ffi.load("GL")
local tv = ffi.new("int64_t[2]")
local function now() ffi.C.gettimeofday(tv, nil) return tonumber(tv[0]) + tonumber(tv[1]) / 1e6 end

C_引擎_创建("text bench", 100000, 800, 600, true, true, true, "", false)
C_置垂直同步(false)
local mode = "{mode}"
local texts = {{}}
for i = 1, {texts} do
  texts[i] = C_纹理字创建("黑体", 16, true, 0)
  C_纹理字高频(texts[i], true)
end
local quads, quad_w, quad_h = {{}}, {{}}, {{}}
if mode == "quads" or mode == "quads_after_16mb" then
  if mode == "quads_after_16mb" then
    gl.glDeleteTextures(1, ffi.new("unsigned int[1]", 生成空白纹理(2048, 2048)))
  end
  for i = 1, {texts} do
    quads[i] = C_纹理字取纹理(texts[i], "得分00000点HP")
    quad_w[i], quad_h[i] = glGetTexLevelParameteriv(0x1000), glGetTexLevelParameteriv(0x1001)
  end
end
local function peak_kb()
  for line in io.lines("/proc/self/status") do
    local v = line:match("^VmHWM:%s+(%d+)")
    if v then return tonumber(v) end
  end
  return 0
end
local f, t0, inside = 0, 0, 0
function 屏幕逻辑() end
function 屏幕渲染()
  gl.glClear(0x4100)
  local r0 = now()
  for i = 1, {texts} do
    local x, y = {position}
    if mode == "changing" then
      C_纹理字显示(texts[i], x, y, {text}, -1)
    elseif mode == "empty" then
    elseif mode == "unchanged" then
      C_纹理字显示(texts[i], x, y, "得分00000点HP", -1)
    else
      gl.glPushMatrix() gl.glTranslatef(x, y, 0) gl.glColor4ub(255, 255, 255, 255)
      local w, h = quad_w[i], quad_h[i]
      gl.glBindTexture(0x0DE1, quads[i])
      gl.glBegin(7)
      gl.glTexCoord2i(0, 0) gl.glVertex2i(0, 0) gl.glTexCoord2i(1, 0) gl.glVertex2i(w, 0)
      gl.glTexCoord2i(1, -1) gl.glVertex2i(w, h) gl.glTexCoord2i(0, -1) gl.glVertex2i(0, h)
      gl.glEnd() gl.glBindTexture(0x0DE1, 0) gl.glPopMatrix()
    end
  end
  if f >= {warmup} then inside = inside + now() - r0 end
  f = f + 1
  if f == {warmup} then t0 = now() end
  if f == {warmup} + {frames} then
    print(string.format("RESULT %.3f INSIDE %.3f PEAK %d", (now() - t0) * 1000 / {frames},
                        inside * 1000 / {frames}, peak_kb()))
    io.stdout:flush()
    os.exit(0)
  end
end
"""

LOVE_CONF = """
function love.conf(t)
  t.window.width, t.window.height, t.window.vsync = 800, 600, 0
  t.modules.audio, t.modules.sound, t.modules.joystick, t.modules.physics = false, false, false, false
end
"""

LOVE_MAIN = """
local font, f, t0
local function peak_kb()
  for line in io.lines("/proc/self/status") do
    local v = line:match("^VmHWM:%s+(%d+)")
    if v then return tonumber(v) end
  end
  return 0
end
function love.load() font = love.graphics.newFont("cjk.ttc", 16) love.graphics.setFont(font) f = 0 end
function love.draw()
  for i = 1, {texts} do
    local x, y = {position}
    love.graphics.print({text}, x, y)
  end
  f = f + 1
  if f == {warmup} then t0 = love.timer.getTime() end
  if f == {warmup} + {frames} then
    print(string.format("RESULT %.3f PEAK %d", (love.timer.getTime() - t0) * 1000 / {frames}, peak_kb()))
    io.stdout:flush()
    love.event.quit()
  end
end
"""


def fill(template, **extra):
    return template.format(texts=TEXTS, text=TEXT_LUA, position=POSITION_LUA, warmup=WARMUP,
                           frames=FRAMES, font=FONT, **extra)


def field(output, name):
    m = re.search(name + r" ([0-9.]+)", output)
    return float(m.group(1)) if m else float("nan")


def run_engine(folder: Path, engine: Path, mode: str):
    game = folder / mode
    game.mkdir(exist_ok=True)
    (game / "main.lua").write_bytes(fill(ENGINE_GAME, mode=mode).encode("gbk"))
    # Debug mode with the terminal as the editor output: print reaches stdout.
    items = ["1", base64.b64encode(str(game / "none").encode()).decode(), base64.b64encode(str(game).encode()).decode()]
    out = subprocess.run([*PIN, str(engine), *items], cwd=game, capture_output=True, timeout=300,
                         env=dict(os.environ, VX_NONINTERACTIVE="1"))
    text = out.stdout.decode("gbk", errors="replace")
    return field(text, "RESULT"), field(text, "INSIDE"), field(text, "PEAK") / 1024


def run_love(folder: Path):
    game = folder / "love"
    if not game.exists():
        game.mkdir()
        (game / "conf.lua").write_text(LOVE_CONF)
        (game / "main.lua").write_text(fill(LOVE_MAIN))
        # LÖVE opens files inside the game folder only.
        shutil.copy(FONT, game / "cjk.ttc")
    out = subprocess.run([*PIN, "love", str(game)], capture_output=True, timeout=120,
                         env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    text = out.stdout.decode(errors="replace")
    return field(text, "RESULT"), float("nan"), field(text, "PEAK") / 1024


def with_display(fn):
    if os.environ.get("DISPLAY"):
        return fn()
    with virtual_display():
        return fn()


MODES = ["empty", "changing", "unchanged", "quads", "quads_after_16mb"]


def main():
    def measure():
        # samples[(side, mode)] = list of (ms per frame, ms inside render, peak MB)
        samples = {}
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            for r in range(ROUNDS):
                sides = list(enumerate(BUILDS))
                if r % 2:
                    sides.reverse()
                for mode in MODES:
                    for side, b in sides:
                        samples.setdefault((side, mode), []).append(run_engine(tmp, b / "src" / "vxengine", mode))
                    if mode == "changing":
                        samples.setdefault(("love", mode), []).append(run_love(tmp))

        def med(side, mode, k):
            return statistics.median(s[k] for s in samples[(side, mode)])

        print(f"medians of {ROUNDS} runs, each process pinned to one core; ms per frame (wall, swap and the "
              f"frame loop's 1 ms sleep included), [ms inside the render function], peak RSS")
        love = med("love", "changing", 0)
        love_peak = med("love", "changing", 2)
        for side, b in enumerate(BUILDS):
            print(f"--- {b}")
            row = {m: (med(side, m, 0), med(side, m, 1), med(side, m, 2)) for m in MODES}
            labels = {"empty": "engine frame drawing nothing",
                      "changing": f"{TEXTS} changing texture texts, high frequency",
                      "unchanged": f"{TEXTS} unchanged texture texts",
                      "quads": f"{TEXTS} plain textured quads (ffi GL)",
                      "quads_after_16mb": f"{TEXTS} quads after a 16 MB block came and went"}
            for m in MODES:
                wall, inner, peak = row[m]
                print(f"  {labels[m]:48s} {wall:7.3f}  [{inner:6.3f}]  {peak:6.1f} MB")
            print(f"  changing texts / LÖVE 11 printing them ({love:.3f} ms): {row['changing'][0] / love:.2f}x; "
                  f"peak RSS {row['changing'][2]:.1f} MB / LÖVE's {love_peak:.1f} MB = {row['changing'][2] / love_peak:.2f}x")
            per_round = [u[0] / q[0] for u, q in zip(samples[(side, "unchanged")], samples[(side, "quads")])]
            print(f"  unchanged texts / plain quads: {statistics.median(per_round):.2f}x "
                  f"(rounds {min(per_round):.2f}-{max(per_round):.2f}), "
                  f"inside {row['unchanged'][1] / row['quads'][1]:.2f}x")
    with_display(measure)


if __name__ == "__main__":
    main()
