#!/usr/bin/env python3
"""Texture text per frame, against LÖVE 11 and plain textured quads.

1. Changing texts: a frame shows 100 texture texts whose contents change
   every frame (score counters of 10 Chinese and Latin characters), in
   high-frequency mode. LÖVE 11 prints the same strings with the same CJK
   TTF in the same run.
2. Unchanged texts: the same 100 texts that never change, against 100 plain
   textured quads of the same size drawn through ffi OpenGL calls.

Each case runs FRAMES frames after a warm-up, without vertical sync or a
frame-rate cap, and reports milliseconds per frame (wall time, swap included).
Runs under its own Xvfb (Mesa llvmpipe) unless DISPLAY is set.

Usage: bench/text_bench.py [BUILD_DIR]   (a RelWithDebInfo or Release build)
"""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from xvfb_display import virtual_display

build = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "build").resolve()
VXENGINE = build / "src" / "vxengine"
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
void glClear(unsigned int);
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
local quad = C_纹理字取纹理(texts[1], "得分00000点HP")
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
      gl.glBindTexture(0x0DE1, quad)
      gl.glBegin(7)
      gl.glTexCoord2i(0, 0) gl.glVertex2i(0, 0) gl.glTexCoord2i(1, 0) gl.glVertex2i(110, 0)
      gl.glTexCoord2i(1, -1) gl.glVertex2i(110, 22) gl.glTexCoord2i(0, -1) gl.glVertex2i(0, 22)
      gl.glEnd() gl.glBindTexture(0x0DE1, 0) gl.glPopMatrix()
    end
  end
  if f >= {warmup} then inside = inside + now() - r0 end
  f = f + 1
  if f == {warmup} then t0 = now() end
  if f == {warmup} + {frames} then
    print(string.format("RESULT %.3f INSIDE %.3f", (now() - t0) * 1000 / {frames}, inside * 1000 / {frames}))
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
function love.load() font = love.graphics.newFont("cjk.ttc", 16) love.graphics.setFont(font) f = 0 end
function love.draw()
  for i = 1, {texts} do
    local x, y = {position}
    love.graphics.print({text}, x, y)
  end
  f = f + 1
  if f == {warmup} then t0 = love.timer.getTime() end
  if f == {warmup} + {frames} then
    print(string.format("RESULT %.3f", (love.timer.getTime() - t0) * 1000 / {frames}))
    io.stdout:flush()
    love.event.quit()
  end
end
"""


def fill(template, **extra):
    return template.format(texts=TEXTS, text=TEXT_LUA, position=POSITION_LUA, warmup=WARMUP,
                           frames=FRAMES, font=FONT, **extra)


def result(output):
    m = re.search(r"RESULT ([0-9.]+)", output)
    return float(m.group(1)) if m else float("nan")


def inside(output):
    m = re.search(r"INSIDE ([0-9.]+)", output)
    return float(m.group(1)) if m else float("nan")


def run_engine(folder: Path, mode: str):
    game = folder / mode
    game.mkdir()
    (game / "main.lua").write_bytes(fill(ENGINE_GAME, mode=mode).encode("gbk"))
    # Debug mode with the terminal as the editor output: print reaches stdout.
    items = ["1", base64.b64encode(str(game / "none").encode()).decode(), base64.b64encode(str(game).encode()).decode()]
    out = subprocess.run([str(VXENGINE), *items], cwd=game, capture_output=True, timeout=300,
                         env=dict(os.environ, VX_NONINTERACTIVE="1"))
    text = out.stdout.decode("gbk", errors="replace")
    return result(text), inside(text)


def run_love(folder: Path) -> float:
    game = folder / "love"
    game.mkdir()
    (game / "conf.lua").write_text(LOVE_CONF)
    (game / "main.lua").write_text(fill(LOVE_MAIN))
    # LÖVE opens files inside the game folder only.
    shutil.copy(FONT, game / "cjk.ttc")
    out = subprocess.run(["love", str(game)], capture_output=True, timeout=120,
                         env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    return result(out.stdout.decode(errors="replace"))


def with_display(fn):
    if os.environ.get("DISPLAY"):
        return fn()
    with virtual_display():
        return fn()


def main():
    def measure():
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            empty, _ = run_engine(tmp, "empty")
            changing, changing_in = run_engine(tmp, "changing")
            love = run_love(tmp)
            unchanged, unchanged_in = run_engine(tmp, "unchanged")
            quads, quads_in = run_engine(tmp, "quads")
        print("ms per frame (wall, swap and the frame loop's 1 ms sleep included); "
              "in brackets: ms inside the render function")
        print(f"engine frame drawing nothing:                {empty:.3f}")
        print(f"{TEXTS} changing texture texts, high frequency: {changing:.3f}  [{changing_in:.3f}]")
        print(f"LÖVE 11 printing the same strings:           {love:.3f}"
              f"  (engine/LÖVE {changing / love:.2f}x)")
        print(f"{TEXTS} unchanged texture texts:                {unchanged:.3f}  [{unchanged_in:.3f}]")
        print(f"{TEXTS} plain textured quads:                   {quads:.3f}  [{quads_in:.3f}]"
              f"  (texts/quads {unchanged / quads:.2f}x, inside {unchanged_in / quads_in:.2f}x)")
    with_display(measure)


if __name__ == "__main__":
    main()
