"""The game window under Xvfb: projection, clearing, pacing, the close
query, focus and resize events, frame errors, creation and the window
functions."""
import re
import signal
import struct
import subprocess
import time

import pytest

from vxgame import run_debug, start_debug, write_game
import xdo

END = "被调试VX程序运行完毕"

# Reads pixels of the back buffer through LuaJIT's ffi, in the top-left
# coordinates of the projection.
GL_READ = """
local ffi = require("ffi")
ffi.cdef[[
void glReadPixels(int x, int y, int w, int h, unsigned format, unsigned type, void* data);
void glRectf(float x1, float y1, float x2, float y2);
void glColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
]]
function 像素(x, y)
  local _, h = C_取用户区宽高()
  local p = ffi.new("uint8_t[4]")
  ffi.C.glReadPixels(x, h - 1 - y, 1, 1, 0x1908, 0x1401, p)
  return string.format("%d,%d,%d", p[0], p[1], p[2])
end
function 画点(x, y, r, g, b)
  ffi.C.glColor4ub(r, g, b, 255)
  ffi.C.glRectf(x, y, x + 1, y + 1)
end
"""


def close(game):
    game.signal(signal.SIGTERM)
    run = game.finish()
    assert run.returncode == 0
    assert run.editor.endswith(END)
    return run


def test_projection_puts_pixels_top_left_and_follows_resize(tmp_path, display):
    write_game(tmp_path, {"main.lua": GL_READ + """
C_引擎_创建("投影", 30, 160, 120, true, true, true, "", true)
G_vxEngine = {}
local n = 0
function 屏幕逻辑() n = n + 1 end
function 屏幕渲染()
  清屏(0xFF000000)
  local w, h = C_取用户区宽高()
  画点(10, 20, 255, 0, 0)
  画点(w - 1, h - 1, 0, 255, 0)
  if n == 3 then print("ready", C_取窗口句柄()) end
  if n >= 3 and w ~= 160 then
    print("size", w, h, G_vxEngine.width, G_vxEngine.height)
  end
  if n == 3 or w ~= 160 then
    print("pixels", 像素(10, 20), 像素(11, 20), 像素(10, 21), 像素(9, 19), 像素(w - 1, h - 1), 像素(w - 2, h - 1))
  end
end
"""})
    with start_debug(tmp_path) as game:
        window = game.wait_for(r"ready (\d+)").group(1)
        expected = "pixels 255,0,0 0,0,0 0,0,0 0,0,0 0,255,0 0,0,0"
        assert expected in game.wait_for(r"pixels .*").group(0)
        xdo.resize(window, 200, 90)
        match = game.wait_for(r"size 200 90 200 90\s*\r\n\*\s+(pixels .*)")
        assert match.group(1).strip() == expected
        close(game)


def test_clear_uses_the_colour_of_the_previous_call(tmp_path, display):
    write_game(tmp_path, {"main.lua": GL_READ + """
C_引擎_创建("清屏", 30, 64, 64, true, true, true, "", false)
local n = 0
function 屏幕逻辑() n = n + 1 end
function 屏幕渲染()
  if n ~= 1 then return end
  清屏(0xFF0000FF)
  local a = 像素(5, 5)
  清屏(0xFFFF0000)
  local b = 像素(5, 5)
  清屏(0x0000FF00)
  print("clears", a, b, 像素(5, 5))
  os.exit(0)
end
"""})
    run = run_debug(tmp_path)
    assert "clears 0,0,0 255,0,0 0,0,255" in run.editor


def test_pacing_measured_rate_and_set_fps(tmp_path, display):
    write_game(tmp_path, {"main.lua": """
C_引擎_创建("节奏", 20, 64, 64, true, true, true, "", false)
set_fps(5)  -- overwritten when the loop starts
local n, start, phase, phase_frames = 0, nil, 1, 0
function 屏幕逻辑()
  n = n + 1
  local now = C_取运行时间()
  if n == 1 then
    start = now
    print("first", C_取FPS(), C_取最后帧时间())
  end
  phase_frames = phase_frames + 1
  if now - start >= 2500 then
    print("phase", phase, phase_frames, now - start, C_取FPS(), C_取最后帧时间())
    if phase == 2 then os.exit(0) end
    phase, phase_frames, start = 2, 0, now
    set_fps(50)
  end
end
function 屏幕渲染() end
"""})
    run = run_debug(tmp_path)
    assert "*  first 20 0.05\r\n" in run.editor
    frames, ms, fps, frame_time = run_phase(run, "1")
    assert 12 <= fps <= 21 and abs(frame_time - 1 / fps) < 1e-9
    assert 30 <= frames <= 52 and 2500 <= ms < 2700
    frames, ms, fps, frame_time = run_phase(run, "2")
    assert 30 <= fps <= 51
    # Raising the rate in the middle of a rate window catches up on the
    # slots of the higher rate first.
    assert 75 <= frames <= 175


def run_phase(run, number):
    for line in run.editor.splitlines():
        parts = line.split()
        if parts[1:3] == ["phase", number]:
            return int(parts[3]), int(parts[4]), int(parts[5]), float(parts[6])
    raise AssertionError(run.editor)


def test_rate_zero_runs_without_a_cap(tmp_path, display):
    write_game(tmp_path, {"main.lua": """
C_引擎_创建("无上限", 0, 64, 64, true, true, true, "", false)
local n, start = 0, nil
function 屏幕逻辑()
  n = n + 1
  if n == 1 then start = C_取运行时间() print("first", C_取FPS(), C_取最后帧时间()) end
  if C_取运行时间() - start >= 1500 then
    print("frames", n, C_取FPS(), tostring(C_取最后帧时间() > 0))
    os.exit(0)
  end
end
function 屏幕渲染() end
"""})
    run = run_debug(tmp_path)
    assert "first 0 0" in run.editor
    frames, fps, positive = run.editor.split("frames ")[1].split()[:3]
    assert int(frames) > 100 and int(fps) > 60 and positive == "true"


def test_close_query_keeps_running_on_false_and_ends_on_nil(tmp_path, display):
    write_game(tmp_path, {"main.lua": """
C_引擎_创建("关闭", 30, 64, 64, true, true, true, "", false)
local asked, n = 0, 0
function 屏幕关闭()
  asked = asked + 1
  print("asked", asked)
  if asked == 1 then return false end
end
function 屏幕逻辑()
  n = n + 1
  if n == 2 then print("ready") end
  if asked == 1 then print("still running") asked = 11 end
end
function 屏幕渲染() end
"""})
    with start_debug(tmp_path) as game:
        game.wait_for("ready")
        game.signal(signal.SIGTERM)
        game.wait_for("still running")
        game.signal(signal.SIGINT)
        run = game.finish()
    assert run.returncode == 0
    assert run.editor.count("asked") == 2
    assert run.editor.endswith("*  asked 12\r\n" + END)


def test_focus_events_reach_the_script(tmp_path, display):
    write_game(tmp_path, {"main.lua": """
C_引擎_创建("焦点", 30, 64, 64, true, true, true, "", false)
function 屏幕获得焦点() print("focus gained") end
function 屏幕失去焦点() print("focus lost") end
local n = 0
function 屏幕逻辑()
  n = n + 1
  if n == 2 then print("ready", C_取窗口句柄()) end
end
function 屏幕渲染() end
"""})
    with start_debug(tmp_path) as game:
        window = game.wait_for(r"ready (\d+)").group(1)
        xdo.focus_root()
        game.wait_for("focus lost")
        xdo.focus(window)
        game.wait_for("focus gained")
        run = close(game)
    # Opening the window raises no focus event of its own.
    assert run.editor.count("focus") == 2


NEWLINE = 'if not C_换行符 then function C_换行符() return "\\r\\n" end end\n'


# Without the game's 子文本替换 the engine replaces the line feeds itself.
@pytest.mark.parametrize("helpers", [
    NEWLINE + 'function 子文本替换(s, a, b) return (string.gsub(s, a, b)) end\n',
    NEWLINE,
], ids=["reported", "without-replace-helper"])
def test_frame_error_is_reported_and_ends_the_run(tmp_path, display, helpers):
    write_game(tmp_path, {"main.lua": helpers + """
C_引擎_创建("错误", 30, 64, 64, true, true, true, "", false)
local n = 0
function 屏幕逻辑()
  n = n + 1
  if n == 3 then error("boom") end
end
function 屏幕渲染() end
"""})
    run = run_debug(tmp_path)
    assert run.returncode == 1
    report = (tmp_path / "error.txt").read_bytes().decode("gbk")
    assert "boom" in report and "子文本替换" not in report and report.endswith("\r\n")
    assert run.editor == report + END
    assert "stack traceback:\r\n" in report and "\n" not in report.replace("\r\n", "")


def test_creation_failure_skips_the_loop(tmp_path, display):
    write_game(tmp_path, {"main.lua": """
C_引擎_创建("失败", 30, 64, 64, true, true, true, "", false)
print("created", tostring(C_引擎是否创建()), C_取窗口句柄())
function 屏幕逻辑() print("frame") end
"""})
    # A driver that does not exist, and a display that does not answer (SDL
    # would then fall back to its offscreen driver: a window nobody sees).
    for env in ({"SDL_VIDEODRIVER": "no-such-driver"}, {"DISPLAY": ":987", "WAYLAND_DISPLAY": ""}):
        run = run_debug(tmp_path, env=env)
        assert run.returncode == 0, env
        assert "[错误] 创建窗口失败!" in run.stderr, env
        assert run.editor == "*  created false 0\r\n" + END, env


def test_second_creation_and_odd_arguments(tmp_path, display):
    write_game(tmp_path, {"main.lua": """
C_引擎_创建("零", 60, 0, 0, false, true, false, "没有的图标.ico", false)
print("first", tostring(C_引擎是否创建()), C_取用户区宽高())
C_引擎_创建("第二", 20, 300, 300, true, true, true, "", true)
print("second", tostring(C_引擎是否创建()), C_取用户区宽高())
local n = 0
function 屏幕逻辑()
  n = n + 1
  if n == 2 then print("fps", C_取FPS(), tostring(C_取按键按下(0) or C_取按键按下(256) or C_取按键按下(257) or C_取按键按下(-1))) os.exit(0) end
end
function 屏幕渲染() end
"""})
    run = run_debug(tmp_path)
    assert run.returncode == 0
    assert "*  first true 1 1\r\n*  second true 1 1\r\n*  fps 20 false\r\n" in run.editor
    assert "错误" not in run.stderr


def ico(entries):
    """An .ico file of 32-bit DIB entries, given as (width, height, argb)."""
    header = struct.pack("<HHH", 0, 1, len(entries))
    images = []
    for width, height, argb in entries:
        info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        pixels = struct.pack("<I", argb) * (width * height)
        mask = bytes(((width + 31) // 32) * 4 * height)
        images.append(info + pixels + mask)
    directory, offset = b"", 6 + 16 * len(entries)
    for (width, height, _), image in zip(entries, images):
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + directory + b"".join(images)


def window_icon_size(window):
    """Width and height of the window's icon, from xprop's "Icon (w x h)"."""
    out = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"], capture_output=True, text=True).stdout
    match = re.search(r"Icon \((\d+) x (\d+)\)", out)
    return (int(match.group(1)), int(match.group(2))) if match else None


@pytest.mark.parametrize("icon, expected", [
    (ico([(16, 16, 0xFFFF0000), (48, 48, 0xFF00FF00), (32, 32, 0xFF0000FF)]), (48, 48)),
    (ico([(32, 32, 0xFF0000FF), (256, 256, 0xFFFF0000)]), (32, 32)),
    (ico([]), None),
    (ico([(32, 32, 0xFF0000FF)])[:100], None),  # image cut short
    (b"\x00\x00\x01\x00\xff\xff", None),       # entries beyond the file
], ids=["widest", "256-never-wins-on-width", "no-entries", "cut-short", "entries-beyond-end"])
def test_icon_is_the_best_entry_of_the_file(tmp_path, display, icon, expected):
    write_game(tmp_path, {"图标.ico": icon, "main.lua": """
C_引擎_创建("图标", 30, 64, 64, true, true, true, "图标.ico", false)
function 屏幕逻辑() print("ready", C_取窗口句柄()) 屏幕逻辑 = function() end end
function 屏幕渲染() end
"""})
    with start_debug(tmp_path) as game:
        window = game.wait_for(r"ready (\d+)").group(1)
        assert window_icon_size(window) == expected
        close(game)


def wait_until(condition, what, timeout=20):
    deadline = time.monotonic() + timeout
    while not condition():
        assert time.monotonic() < deadline, f"never {what}"
        time.sleep(0.05)


def window_geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout
    position = out.split("Position:")[1].split()[0]
    return tuple(int(v) for v in position.split(","))


def test_window_functions(tmp_path, display):
    write_game(tmp_path, {"main.lua": """
print("before", tostring(C_引擎是否创建()), C_取窗口句柄())
C_引擎_创建("标题", 30, 320, 200, true, true, true, "", false)
C_置窗口标题("新标题")
C_置垂直同步(true)
C_置垂直同步(false)
C_置窗口模式(true)  -- the display has no 320 x 200 mode: stays a window
C_置窗口模式(false)
local lua = C_取lua句柄()
print("after", tostring(C_引擎是否创建()), C_取用户区宽高())
print("lua", type(lua), tostring(lua ~= 0))
local n = 0
function 屏幕逻辑()
  n = n + 1
  if n == 2 then print("ready", C_取窗口句柄()) end
  -- Moves once the test has seen the centred window.
  if moved == nil and io.open("move") then C_置窗口位置(40, 30) moved = true end
end
function 屏幕渲染() end
"""})
    with start_debug(tmp_path) as game:
        window = game.wait_for(r"ready (\d+)").group(1)
        assert window_geometry(window) == ((1024 - 320) // 2, (768 - 200) // 2)
        title = subprocess.run(["xprop", "-id", window, "_NET_WM_NAME"], capture_output=True, text=True).stdout
        assert '"新标题"' in title
        (tmp_path / "move").write_bytes(b"")
        wait_until(lambda: window_geometry(window) == (40, 30), "window at (40, 30)")
        run = close(game)
    assert "*  before false 0\r\n" in run.editor
    assert "*  after true 320 200\r\n*  lua number true\r\n" in run.editor
