"""Real keyboard and mouse input through xdotool: per-frame presses and
releases, the live key state, the wheel and the cursor."""
import re

import pytest

from vxgame import ready_game
import xdo

END = "被调试VX程序运行完毕"

# Reports every frame's input and holds a frame for 1.5 s when the test
# drops a file named "pause", so that input sent meanwhile lands in one frame.
INPUT_GAME = """
local ffi = require("ffi")
ffi.cdef[[int poll(void* fds, uint64_t n, int timeout);]]
C_引擎_创建("输入", 20, 320, 240, true, true, true, "", false)
local n, cursor = 0, ""
function 屏幕逻辑()
  n = n + 1
  if n == 2 then print("ready", C_取窗口句柄()) end
  local s = ""
  for k = 1, 255 do
    if C_取按键按下(k) then s = s .. " d" .. k end
    if C_取按键弹起(k) then s = s .. " u" .. k end
  end
  if C_取滚轮事件() ~= 0 then s = s .. " w" .. C_取滚轮事件() end
  if C_取按键事件(0x42) then s = s .. " held66" end
  if s ~= "" then print("frame", n, s) end
  local x, y = C_取鼠标坐标()
  local sx, sy = C_取屏幕鼠标坐标()
  local now = x .. " " .. y .. " " .. sx .. " " .. sy
  if now ~= cursor then cursor = now print("cursor", now) end
  local pause = io.open("pause")
  if pause then
    pause:close()
    os.remove("pause")
    print("paused", n)
    ffi.C.poll(nil, 0, 1500)
  end
end
function 屏幕渲染() end
"""


@pytest.fixture
def game(tmp_path, display):
    with ready_game(tmp_path, INPUT_GAME) as running:
        yield running


def paused(game):
    """Holds the game inside a frame; returns where its output continues."""
    (game.folder / "pause").write_bytes(b"")
    return game.wait_for(r"paused (\d+)").end()


def frames(game, start=0):
    """The input reports of the frames from editor position `start` on."""
    return [line.split()[3:] for line in game.editor[start:].splitlines() if line.startswith("*  frame ")]


def test_key_tapped_within_a_frame_reads_pressed_and_released_once(game):
    start = paused(game)
    xdo.key_tap("a")
    game.wait_for(r"d65 u65", start=start)
    xdo.key_tap("b")  # a later frame shows that the flags were cleared
    game.wait_for(r"u66", start=start)
    reports = [f for f in frames(game, start) if "d65" in f or "u65" in f]
    assert reports == [["d65", "u65"]]


def test_held_key_gives_one_press_and_stays_held(game):
    start = len(game.editor)
    xdo.key_down("b")
    game.wait_for(r"d66", start=start)
    game.wait_for(r"held66(.|\n)*held66(.|\n)*held66", start=start)
    # Long enough for the X server's auto-repeat to start.
    paused(game)
    xdo.key_up("b")
    game.wait_for(r"u66", start=start)
    reports = frames(game, start)
    assert sum(f.count("d66") for f in reports) == 1
    assert sum(f.count("u66") for f in reports) == 1
    assert sum(f.count("held66") for f in reports) >= 3


def test_mouse_buttons_and_cursor(game):
    xdo.move_mouse(game.window, 37, 45)
    game.wait_for(r"cursor 37 45 %d %d" % ((1024 - 320) // 2 + 37, (768 - 240) // 2 + 45))
    start = len(game.editor)
    for button in (1, 3, 2):
        xdo.click(button)
    game.wait_for(r"u4", start=start)
    reports = frames(game, start)
    for code in ("1", "2", "4"):
        assert sum(f.count("d" + code) for f in reports) == 1, reports
        assert sum(f.count("u" + code) for f in reports) == 1, reports


def test_wheel_reports_the_last_notch_of_a_frame(game):
    start = len(game.editor)
    xdo.click(4)
    game.wait_for(r"w120", start=start)
    start = paused(game)
    xdo.click(5, repeat=2)
    game.wait_for(r"w-120", start=start)
    xdo.key_tap("c")
    game.wait_for(r"u67", start=start)
    assert [f for f in frames(game, start) if any(v.startswith("w") for v in f)] == [["w-120"]]


def test_alt_combinations_f10_and_alt_f4(game):
    start = paused(game)
    xdo.key_tap("alt+x", "F10")
    game.wait_for(r"u121", start=start)
    pressed = {v for f in frames(game, start) for v in f}
    assert {"d18", "d88", "u88", "u18", "d121", "u121"} <= pressed
    # Alt+F4 reaches the default window procedure, which asks to close.
    xdo.key_tap("alt+F4")
    run = game.finish()
    assert run.returncode == 0 and run.editor.endswith(END)
    assert not re.search(r"d115", run.editor)
