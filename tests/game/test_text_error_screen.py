"""The error screen: a frame error after start-up's first error check shows
the last frame darkened with the report and an OK button; only a left click
on OK ends it."""
import subprocess
import time

from vxgame import start_debug, write_game
from xdo import click, move_mouse

W, H = 400, 300
BUTTON_X, BUTTON_Y = 169, 200  # trunc(400 / 2 - 61 / 2), 300 - 100; 61 x 50

GAME = f"""
local ffi = require("ffi")
ffi.cdef[[ void glClearColor(float r, float g, float b, float a); void glClear(unsigned mask); ]]
local gl = ffi.load("GL")
子文本替换 = 子文本替换 or function(s, a, b) return (string.gsub(s, a, b)) end
C_引擎_创建("errorscreen", 60, {W}, {H}, true, true, true, "", false)
print("window", C_取窗口句柄())
local frame = 0
function 屏幕逻辑() end
function 屏幕渲染()
  frame = frame + 1
  gl.glClearColor(1, 1, 1, 1)
  gl.glClear(0x4000)
  if frame == 5 then error("boom in frame") end
end
"""


def grab(window):
    """The window's client pixels: a function of (x, y), origin top-left."""
    raw = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    assert len(raw) == W * H * 3, len(raw)
    return lambda x, y: tuple(raw[(y * W + x) * 3:(y * W + x) * 3 + 3])


def test_error_screen_shows_the_last_frame_and_ends_on_ok(tmp_path, display):
    game = write_game(tmp_path / "game", {"main.lua": GAME})
    # Interactive: otherwise the screen, like a message box, only writes to
    # standard error and returns.
    with start_debug(game, env={"VX_NONINTERACTIVE": "0"}) as run:
        window = run.wait_for(r"window (\d+)").group(1)
        run.wait_for("boom in frame")  # reported: the screen comes up now
        time.sleep(1.0)
        pixel = grab(window)
        # White frame under black at alpha 180: 255 * 75 / 255.
        assert all(abs(c - 75) <= 2 for c in pixel(20, 150))
        assert all(abs(c - 75) <= 2 for c in pixel(W - 5, H - 5))
        assert any(min(pixel(x, y)) > 200 for x in range(0, W // 2) for y in range(5, 20)), "report text"
        # The outline runs along the button's edges (lines on pixel borders
        # land on either neighbour).
        assert any(min(pixel(x, BUTTON_Y + 25)) > 200 for x in (BUTTON_X - 1, BUTTON_X)), "left edge"
        assert any(min(pixel(BUTTON_X + 30, y)) > 200 for y in (BUTTON_Y + 49, BUTTON_Y + 50)), "bottom edge"
        assert any(min(pixel(x, y)) > 200 for x in range(BUTTON_X + 2, BUTTON_X + 59)
                   for y in range(BUTTON_Y + 5, BUTTON_Y + 45)), "OK text"

        move_mouse(window, 60, 60)  # outside the button: the screen stays
        time.sleep(0.2)
        click(1)
        time.sleep(1.0)
        assert run.proc.poll() is None
        move_mouse(window, BUTTON_X + 30, BUTTON_Y + 25)
        time.sleep(0.2)
        click(1)
        result = run.finish(timeout=20)
    assert result.returncode == 1  # a script error ended the game
    assert "boom in frame" in (game / "error.txt").read_bytes().decode("gbk")
    assert result.editor.endswith("被调试VX程序运行完毕")
