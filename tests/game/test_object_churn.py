"""Objects created, used and destroyed over and over: what a destroy releases
is really gone, so GL objects, file descriptors and memory stay flat."""
import re

from pack_fixtures import bmp
from vxgame import run_debug, vxtool, write_game

CHURN_LUA = """
local ffi = require("ffi")
ffi.cdef[[
unsigned char glIsTexture(unsigned texture);
unsigned char glIsList(unsigned list);
int fcntl(int fd, int cmd, ...);
]]
local C = ffi.C
C_引擎_创建("churn", 60, 320, 240, true, true, true, "", false)

-- Textures and display lists alive among the first names GL hands out.
local function live_gl()
  local textures, lists = 0, 0
  for name = 1, 20000 do
    if C.glIsTexture(name) ~= 0 then textures = textures + 1 end
    if C.glIsList(name) ~= 0 then lists = lists + 1 end
  end
  return textures, lists
end
local function descriptors()
  local n = 0
  for fd = 0, 4095 do if C.fcntl(fd, 1) ~= -1 then n = n + 1 end end
  return n
end
local function rss_kb()
  local f = io.open("/proc/self/statm")
  local _, resident = f:read("*n", "*n")
  f:close()
  return resident * 4
end
local function report(label)
  local textures, lists = live_gl()
  print(label, textures, lists, descriptors(), rss_kb())
end

-- One round: 30 objects of each family, each used once and destroyed; the
-- texture texts and bitmap-font texts go through new font sizes.
local round = 0
local function churn()
  round = round + 1
  for i = 1, 30 do
    local n = round * 30 + i
    local t = C_纹理字创建("黑体", 10 + n % 200, true, 0)
    C_纹理字显示(t, 10, 10, "中文" .. n, -1)
    C_纹理字销毁(t)
    local b = C_输入创建(200, 30, "宋体", 16, false, false, true, false, false, false, 0, -1, -1, true)
    C_输入加入(b, "中文abc" .. n)
    C_输入显示(b, 10, 50, -1)
    C_输入销毁(b)
    local f = C_创建文字("宋体", 12 + n % 150, false, false, true)
    C_文字显示(f, 10, 100, "中文" .. n, -1)
    C_文字销毁(f)
    loadvxpak("动画.pak")
  end
end

local frame = 0
function 屏幕逻辑() end
function 屏幕渲染()
  frame = frame + 1
  churn()
  if frame == 3 then report("before") end
  if frame == 23 then report("after") os.exit(0) end
end
"""


def test_destroyed_objects_release_gl_objects_descriptors_and_memory(tmp_path, display):
    frames = tmp_path / "frames"
    frames.mkdir()
    (frames / "1.bmp").write_bytes(bmp(4, 3, (255, 0, 0)))
    vxtool("vxpak", frames, "-o", tmp_path / "动画.pak")
    write_game(tmp_path, {"main.lua": CHURN_LUA})
    run = run_debug(tmp_path, timeout=120)
    assert run.returncode == 0, run.stderr
    before, after = ([int(v) for v in re.search(label + r" (\d+) (\d+) (\d+) (\d+)", run.editor).groups()]
                     for label in ("before", "after"))
    # 600 more objects of each family were made between the two reports.
    assert after[0] <= before[0] + 2, f"live textures {before[0]} -> {after[0]}"
    assert after[1] <= before[1] + 2, f"live display lists {before[1]} -> {after[1]}"
    assert after[2] <= before[2], f"open descriptors {before[2]} -> {after[2]}"
    assert after[3] - before[3] < 24 * 1024, f"resident memory {before[3]} -> {after[3]} KB"
