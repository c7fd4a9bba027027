"""The error screen: a frame error after start-up's first error check shows
the last frame darkened with the report and an OK button. A left click on
OK, Enter, Esc, Space, the close button, SIGTERM and SIGINT end it; a click
elsewhere does not. A long report wraps at the window's width and scrolls;
Ctrl+C copies it to the clipboard."""
import signal
import subprocess
import time

import pytest

from vxgame import start_debug, start_packaged, write_game
from xdo import click, key_tap, move_mouse, press_close_button

W, H = 400, 300
# The button scales with the view (half its 800 x 600 size here):
# 61 x 50 -> 30 x 25 at x = trunc(400 / 2 - 30.5 / 2), y = 300 - 100 / 2.
BUTTON_X, BUTTON_Y, BUTTON_W, BUTTON_H = 184, 250, 30, 25
END = "被调试VX程序运行完毕"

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


def grab(window, w=W, h=H):
    """The window's client pixels: a function of (x, y), origin top-left."""
    raw = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    assert len(raw) == w * h * 3, len(raw)
    return lambda x, y: tuple(raw[(y * w + x) * 3:(y * w + x) * 3 + 3])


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
        assert any(min(pixel(x, BUTTON_Y + 12)) > 200 for x in (BUTTON_X - 1, BUTTON_X)), "left edge"
        assert any(min(pixel(BUTTON_X + 15, y)) > 200 for y in (BUTTON_Y + BUTTON_H - 1, BUTTON_Y + BUTTON_H)), \
            "bottom edge"
        assert any(min(pixel(x, y)) > 200 for x in range(BUTTON_X + 2, BUTTON_X + BUTTON_W - 1)
                   for y in range(BUTTON_Y + 3, BUTTON_Y + BUTTON_H - 2)), "OK text"

        move_mouse(window, 60, 60)  # outside the button: the screen stays
        time.sleep(0.2)
        click(1)
        time.sleep(1.0)
        assert run.proc.poll() is None
        move_mouse(window, BUTTON_X + BUTTON_W // 2, BUTTON_Y + BUTTON_H // 2)
        time.sleep(0.2)
        click(1)
        result = run.finish(timeout=20)
    assert result.returncode == 1  # a script error ended the game
    assert "boom in frame" in (game / "error.txt").read_bytes().decode("gbk")
    assert result.editor.endswith(END)


CLOSERS = {
    "enter": lambda run, window: key_tap("Return"),
    "esc": lambda run, window: key_tap("Escape"),
    "space": lambda run, window: key_tap("space"),
    "close-button": lambda run, window: press_close_button(window),
    "sigterm": lambda run, window: run.signal(signal.SIGTERM),
    "sigint": lambda run, window: run.signal(signal.SIGINT),
}


@pytest.mark.parametrize("closer", CLOSERS)
def test_error_screen_ends_on_keys_close_button_and_signals(tmp_path, display, closer):
    game = write_game(tmp_path / "game", {"main.lua": GAME})
    with start_debug(game, env={"VX_NONINTERACTIVE": "0"}) as run:
        window = run.wait_for(r"window (\d+)").group(1)
        run.wait_for("boom in frame")
        time.sleep(0.5)
        key_tap("a")  # another key leaves the screen up
        time.sleep(0.5)
        assert run.proc.poll() is None, "the screen ended on an unrelated key"
        CLOSERS[closer](run, window)
        result = run.finish(timeout=20)
    # The screen ended and with it the run, in the usual way.
    assert result.editor.endswith(END)
    assert "boom in frame" in (game / "error.txt").read_bytes().decode("gbk")


LW, LH = 640, 480  # a 16-pixel report font; the button at 0.8 of its size
LONG_GAME = f"""
子文本替换 = 子文本替换 or function(s, a, b) return (string.gsub(s, a, b)) end
C_引擎_创建("long report", 60, {LW}, {LH}, true, true, true, "", false)
print("window", C_取窗口句柄())
local frame = 0
function 屏幕逻辑() end
function 屏幕渲染()
  frame = frame + 1
  if frame == 3 then
    local lines = {{string.rep("中", 100)}}
    for i = 1, 60 do lines[#lines + 1] = "行" .. i end
    error(table.concat(lines, "\\n"), 0)
  end
end
"""
MARGIN = LW // 80  # 8
TEXT_BOTTOM = LH - 80 - MARGIN  # above the button at 480 - 100 * 0.8


def text_bands(pixel):
    """Rows of the text area that hold report text (white), grouped into
    bands of consecutive rows: [(top, bottom, rightmost text x)]."""
    bands = []
    for y in range(0, TEXT_BOTTOM):
        xs = [x for x in range(0, LW - MARGIN) if min(pixel(x, y)) > 200]
        if not xs:
            continue
        if bands and bands[-1][1] == y - 1:
            top, _, right = bands[-1]
            bands[-1] = (top, y, max(right, xs[-1]))
        else:
            bands.append((y, y, xs[-1]))
    return bands


def scroll_thumb(pixel):
    """Top and bottom rows of the white scroll thumb in the right margin."""
    rows = [y for y in range(LH) if min(pixel(LW - MARGIN // 2, y)) > 240]
    assert rows, "no scroll bar"
    return rows[0], rows[-1]


def test_long_report_wraps_scrolls_and_copies(tmp_path, display):
    game = write_game(tmp_path / "game", {"main.lua": LONG_GAME})
    with start_debug(game, env={"VX_NONINTERACTIVE": "0"}) as run:
        window = run.wait_for(r"window (\d+)").group(1)
        run.wait_for("行60")
        time.sleep(1.0)
        top = grab(window, LW, LH)
        bands = text_bands(top)
        # After the chunk's name ("[string ...]:8: ", where the line breaks
        # at its space) 100 characters of 16 pixels do not fit 624: they
        # wrap onto the next rows, all within the margins; then come the
        # rest of them and the short lines.
        assert len(bands) >= 10, bands
        wide = [i for i, band in enumerate(bands) if band[2] > LW // 2]
        assert len(wide) >= 2 and wide == list(range(wide[0], wide[-1] + 1)), bands[:6]
        assert bands[wide[-1] + 2][2] < LW // 4, bands[:wide[-1] + 3]
        assert not any(min(top(x, y)) > 200 for x in range(0, MARGIN - 1) for y in range(TEXT_BOTTOM)), "left margin"
        assert not any(min(top(x, y)) > 200 for x in range(0, LW - MARGIN) for y in range(0, MARGIN - 1)), "top margin"
        thumb_top = scroll_thumb(top)

        key_tap("End")
        time.sleep(0.5)
        end = grab(window, LW, LH)
        assert scroll_thumb(end)[0] > thumb_top[1], "the thumb moved down"
        assert text_bands(end) != bands

        key_tap("Home")
        time.sleep(0.5)
        assert text_bands(grab(window, LW, LH)) == bands, "back at the top"
        click(5, repeat=2)  # the wheel toward the user scrolls down
        time.sleep(0.5)
        wheel = scroll_thumb(grab(window, LW, LH))
        assert thumb_top[0] < wheel[0] < scroll_thumb(end)[0]
        key_tap("Prior", "Prior", "Prior")
        time.sleep(0.5)
        assert scroll_thumb(grab(window, LW, LH)) == thumb_top

        key_tap("ctrl+c")
        time.sleep(0.5)
        copied = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=10)
        assert "中" * 100 in copied.stdout.decode("utf-8"), copied
        assert "行60" in copied.stdout.decode("utf-8")
        assert run.proc.poll() is None, "Ctrl+C copies and leaves the screen up"
        key_tap("Return")
        result = run.finish(timeout=20)
    assert result.editor.endswith(END)


SMALL_GAME = GAME.replace(f"{W}, {H}", "320, 240")


def test_button_stays_small_and_inside_a_small_window(tmp_path, display):
    game = write_game(tmp_path / "game", {"main.lua": SMALL_GAME})
    with start_debug(game, env={"VX_NONINTERACTIVE": "0"}) as run:
        window = run.wait_for(r"window (\d+)").group(1)
        run.wait_for("boom in frame")
        time.sleep(1.0)
        pixel = grab(window, 320, 240)
        # 0.4 of 61 x 50 at x = trunc(160 - 12.2), y = 240 - 40.
        x, y, w, h = 147, 200, 24, 20
        assert any(min(pixel(px, y + h // 2)) > 200 for px in (x - 1, x)), "left edge"
        assert any(min(pixel(px, y + h // 2)) > 200 for px in (x + w - 1, x + w)), "right edge"
        assert any(min(pixel(x + w // 2, py)) > 200 for py in (y + h - 1, y + h)), "bottom edge"
        assert not any(min(pixel(px, y + h // 2)) > 200 for px in range(0, x - 2)), "nothing left of it"
        key_tap("Return")
        assert run.finish(timeout=20).editor.endswith(END)


# A failing module of a packaged game is reported on the error screen and the
# game then goes on: the screen's GL objects (its background and its texts)
# are gone again once it has closed.
LIVE_TEXTURES = """
local ffi = require("ffi")
ffi.cdef[[ unsigned char glIsTexture(unsigned texture); unsigned char glIsList(unsigned list); ]]
local gl = ffi.load("GL")
function 存活()
  local textures, lists = 0, 0
  for n = 1, 256 do
    if gl.glIsTexture(n) ~= 0 then textures = textures + 1 end
    if gl.glIsList(n) ~= 0 then lists = lists + 1 end
  end
  return textures .. "/" .. lists
end
"""
RECOVERING_GAME = {
    "main.lua": LIVE_TEXTURES + f"""
C_引擎_创建("recover", 60, {W}, {H}, true, true, true, "", false)
local frame = 0
function 屏幕逻辑() end
function 屏幕渲染()
  frame = frame + 1
  if frame == 3 then
    print("before", 存活()) io.flush()
    require("坏模块")
    print("after", 存活()) io.flush()
  end
end
""",
    "坏模块.lua": 'error("boom in module")\n',
}


def test_error_screen_releases_its_gl_objects_when_the_game_goes_on(tmp_path, display):
    from test_packaged_mode import bundle

    exe = bundle(tmp_path, RECOVERING_GAME)
    with start_packaged(exe, env={"VX_NONINTERACTIVE": "0"}) as run:
        before = run.wait_for(r"before\t(\d+/\d+)").group(1)
        time.sleep(1.0)  # the screen is up
        key_tap("Return")
        after = run.wait_for(r"after\t(\d+/\d+)").group(1)
    assert after == before
