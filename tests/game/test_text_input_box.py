"""Input boxes in a real window: typing, Chinese through the input method
path, Shift selection, the desktop clipboard, mouse clicks and drags, and
what the box draws."""
import os
import subprocess
import time

import pytest

from frame_dump import FRAME_DUMP_LUA, read_frame
from vxgame import gbk, ready_game
import xdo

W, H = 320, 120
BOX_X, BOX_Y, BOX2_Y, SIZE = 20, 40, 80, 12
SELECTION = (0x20, 0x40, 0x80)  # colour value 0xFF804020
CARET = (0x00, 0xFF, 0x00)      # colour value 0xFF00FF00

# Box 1 takes the focus at start; box 2 below it ignores the mouse and
# highlights with colour 0 (white); a third box, not drawn, is a password box. Every frame reports the box when it
# changed (text and selection as GBK hex); the test drives the game through
# cmd.lua, run once in the next frame, and asks for frame dumps.
GAME = FRAME_DUMP_LUA + f"""
C_引擎_创建("输入框", 30, {W}, {H}, true, true, true, "", false)
box = C_输入创建(200, 24, "宋体", {SIZE}, false, false, true, false, false, false, 0, 0xFF804020, 0xFF00FF00)
box2 = C_输入创建(200, 24, "宋体", {SIZE}, false, false, false, false, false, false, 0, 0, 0)
secret = C_输入创建(200, 24, "宋体", {SIZE}, false, false, false, false, true, false, 0, 0, 0)
C_输入置焦点(box, true)
local n, last = 0, ""
local function hex(s) return (s:gsub(".", function(c) return string.format("%02X", c:byte()) end)) end
function 屏幕逻辑()
  n = n + 1
  if n == 2 then print("ready", C_取窗口句柄()) end
  C_输入更新(box)
  C_输入更新(box2)
  local f = io.open("cmd.lua")
  if f then
    local source = f:read("*a")
    f:close()
    os.remove("cmd.lua")
    assert(loadstring(source))()
    print("done", n)
  end
  local now = "[" .. hex(C_输入取文本(box)) .. "] " .. C_输入取光标位置(box) .. " [" .. hex(C_输入取选中(box)) .. "]"
  if now ~= last then last = now print("box", now) end
end
function 屏幕渲染()
  clear_frame()
  C_输入显示(box, {BOX_X}, {BOX_Y}, 0xFFFFFFFF)
  C_输入显示(box2, {BOX_X}, {BOX2_Y}, 0xFF0000FF)
  if dump then dump_frame(dump, {W}, {H}) print("dumped", dump) dump = nil end
end
"""


@pytest.fixture
def game(tmp_path, display):
    with ready_game(tmp_path, GAME) as running:
        yield running


def command(game, lua):
    """Runs Lua (UTF-8, stored as GBK) in the game's next frame."""
    start = len(game.editor)
    staging = game.folder / "cmd.tmp"
    staging.write_bytes(gbk(lua))
    os.replace(staging, game.folder / "cmd.lua")
    game.wait_for(r"done \d+", start=start)


def box_state(text, caret, selected=""):
    """The report line of a box holding `text` with the caret and selection."""
    return rf"box \[{gbk(text).hex().upper()}\] {caret} \[{gbk(selected).hex().upper()}\]"


def expect(game, text, caret, selected=""):
    game.wait_for(box_state(text, caret, selected) + r"\r\n$")


def clipboard():
    out = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, timeout=10)
    return out.stdout.decode("utf-8")


def put_on_clipboard(data, target=None):
    # xclip stays in the background to serve the selection.
    type_args = ["-t", target] if target else []
    subprocess.run(["xclip", "-selection", "clipboard", *type_args, "-i"],
                   input=data.encode("utf-8") if isinstance(data, str) else data,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)


def dump(game, name):
    start = len(game.editor)
    command(game, f'dump = "{name}"')
    game.wait_for(f"dumped {name}", start=start)
    return read_frame(game.folder / name)


def test_typing_shift_selection_and_the_clipboard(game):
    xdo.key_tap("a", "b", "c")
    expect(game, "abc", 3)

    # Shift held over three Left presses selects everything; Ctrl+X cuts it.
    # Shift is read live when an arrow is handled, so it stays down until
    # the game has seen the arrows.
    xdo.key_down("shift")
    xdo.key_tap("Left", "Left", "Left")
    expect(game, "abc", 0, "abc")
    xdo.key_up("shift")
    xdo.key_tap("ctrl+x")
    expect(game, "", 0)
    assert clipboard() == "abc"

    xdo.key_tap("ctrl+v")
    expect(game, "abc", 3)

    # A partial selection: Ctrl+X takes only what is selected.
    xdo.key_down("shift")
    xdo.key_tap("Left")
    expect(game, "abc", 2, "c")
    xdo.key_up("shift")
    xdo.key_tap("ctrl+x")
    expect(game, "ab", 2)
    assert clipboard() == "c"

    # Ctrl+C with nothing selected copies the whole text.
    xdo.key_tap("ctrl+c")
    deadline = time.monotonic() + 10
    while clipboard() != "ab" and time.monotonic() < deadline:
        time.sleep(0.05)
    assert clipboard() == "ab"

    # Text from another program arrives as GBK; what GBK lacks becomes "?".
    put_on_clipboard("中文x😀")
    xdo.key_tap("ctrl+v")
    expect(game, "ab中文x?", 8)

    # Pressing Shift alone collapses a selection onto the caret.
    xdo.key_down("shift")
    xdo.key_tap("Left", "Left")
    expect(game, "ab中文x?", 6, "x?")
    xdo.key_up("shift")
    xdo.key_tap("shift")
    expect(game, "ab中文x?", 6)

    # Backspace removes "文" before the caret, Left steps over "中", Delete
    # removes it, and Left moves over "b" and "a".
    xdo.key_tap("BackSpace", "Left", "Delete", "Left", "Left")
    expect(game, "abx?", 0)

    # A clipboard holding no text pastes nothing.
    put_on_clipboard(b"\x89PNG\r\n\x1a\n", target="image/png")
    xdo.key_tap("ctrl+v", "exclam")
    expect(game, "!abx?", 1)


def test_chinese_arrives_through_text_input_as_gbk(game):
    xdo.xdotool("type", "--delay", 200, "a中文")
    expect(game, "a中文", 5)
    command(game, 'print("text", C_输入取文本(box) == "a中文")')
    game.wait_for("text true")


def test_enter_and_keys_without_a_focused_box(game):
    xdo.key_tap("Return", "q")  # no multi-line Enter: Return types nothing
    expect(game, "q", 1)
    command(game, 'C_输入置焦点(box, false) print("focus", C_输入取焦点(box))')
    game.wait_for("focus false")
    xdo.key_tap("x", "BackSpace")
    command(game, 'C_输入置焦点(box, true)')
    xdo.key_tap("z")
    expect(game, "qz", 2)


def test_click_and_drag_place_caret_and_selection(game):
    command(game, 'C_输入置文本(box, "abcdef") C_输入置焦点(box, false)')
    # 13 pixels right of the box at size 12 (6 pixels a byte): position 2.
    xdo.move_mouse(game.window, BOX_X + 13, BOX_Y + 5)
    xdo.click(1)
    expect(game, "abcdef", 2)
    command(game, 'print("focus", C_输入取焦点(box))')
    game.wait_for(r"focus true")

    # The press is seen at the cursor position of the frame it lands in, so
    # the pointer stays for a few frames before it moves.
    xdo.mouse_down(1)
    time.sleep(0.2)
    xdo.move_mouse(game.window, BOX_X + 37, BOX_Y + 5)
    expect(game, "abcdef", 6, "cdef")
    xdo.mouse_up(1)
    time.sleep(0.2)
    xdo.move_mouse(game.window, BOX_X + 7, BOX_Y + 5)  # the drag is over
    time.sleep(0.2)
    expect(game, "abcdef", 6, "cdef")

    # Inside a double-byte character the caret moves back to its start.
    command(game, 'C_输入置文本(box, "a中b")')
    xdo.move_mouse(game.window, BOX_X + 13, BOX_Y + 5)
    xdo.click(1)
    expect(game, "a中b", 1)

    # A click outside the box leaves caret and focus alone.
    xdo.move_mouse(game.window, BOX_X + 250, BOX_Y + 5)
    xdo.click(1)
    command(game, 'print("after", C_输入取光标位置(box), C_输入取焦点(box))')
    game.wait_for(r"after 1\s+true")


def test_drawing_highlight_selected_text_and_blinking_caret(game):
    command(game, 'C_输入加入(box, "abcdef")')
    xdo.key_down("shift")
    xdo.key_tap("Left", "Left", "Left", "Left")
    expect(game, "abcdef", 2, "cdef")
    xdo.key_up("shift")

    frames = []
    for i in range(8):
        frames.append(dump(game, f"f{i}.rgba"))
        time.sleep(0.15)
    # The caret is drawn in some frames and not in others (500 ms phases),
    # one pixel wide at the measured width of "ab": where the highlight starts.
    carets = [{(x, y) for x in range(W) for y in range(H) if f.pixel(x, y) == CARET} for f in frames]
    shown = [c for c in carets if c]
    assert shown and len(shown) < len(carets)
    assert all({x for x, _ in c} == {BOX_X + 12} for c in shown)

    frame = frames[carets.index(set())]
    # Highlight: from the caret (byte 2, x + 12) over four 6-pixel cells, one
    # line of the font high.
    highlight = [(x, y) for x in range(W) for y in range(H) if frame.pixel(x, y) == SELECTION]
    xs = {x for x, _ in highlight}
    ys = {y for _, y in highlight}
    assert (min(xs), max(xs)) == (BOX_X + 12, BOX_X + 12 + 24 - 1)
    assert min(ys) == BOX_Y and SIZE <= max(ys) + 1 - BOX_Y <= 2 * SIZE
    assert all(y in ys for x, y in shown[0])
    # The selected text is drawn over it in white; "ab" before it in white.
    assert any(frame.pixel(x, y) == (255, 255, 255) for x, y in
               [(x, y) for x in range(BOX_X + 12, BOX_X + 36) for y in ys])
    assert frame.inked(BOX_X, BOX_Y, BOX_X + 12, BOX_Y + 20)
    assert not frame.inked(BOX_X + 36, BOX_Y, W, BOX_Y + 30)


def test_box_without_mouse_takes_keys_and_highlights_in_white(game):
    xdo.move_mouse(game.window, BOX_X + 13, BOX2_Y + 5)
    xdo.click(1)
    command(game, 'print("focus", C_输入取焦点(box), C_输入取焦点(box2))')
    game.wait_for(r"focus true\s+false")

    command(game, 'C_输入置焦点(box2, true)')
    xdo.key_tap("a", "b", "c", "d")
    xdo.key_down("shift")
    xdo.key_tap("Left", "Left")
    time.sleep(0.3)
    xdo.key_up("shift")
    command(game, 'print("box2", C_输入取文本(box2), C_输入取选中(box2), C_输入取焦点(box))')
    game.wait_for(r"box2 abcd\s+cd\s+false")
    frame = dump(game, "white.rgba")
    # The highlight spans bytes 2-3: twelve pixels from x + 12, all white
    # with the selected text white over it; the red text left of it.
    height = max(y for y in range(H) if frame.pixel(BOX_X + 14, y) == (255, 255, 255)) + 1 - BOX2_Y
    assert height >= SIZE
    assert all(frame.pixel(x, y) == (255, 255, 255) for x in range(BOX_X + 12, BOX_X + 24)
               for y in range(BOX2_Y, BOX2_Y + height))
    assert frame.pixel(BOX_X + 11, BOX2_Y + 2) != (255, 255, 255)
    assert frame.pixel(BOX_X + 24, BOX2_Y + 2) != (255, 255, 255)
    assert {frame.pixel(x, y) for x, y in frame.inked(BOX_X, BOX2_Y, BOX_X + 12, BOX2_Y + height)} <= {
        (r, 0, 0) for r in range(256)}


def test_password_box_keeps_its_text_off_the_clipboard(game):
    put_on_clipboard("before")
    command(game, 'C_输入置焦点(secret, true)')
    xdo.key_tap("p", "w", "ctrl+c", "ctrl+x", "d")
    command(game, 'print("secret", C_输入取文本(secret))')
    game.wait_for(r"secret pwd")
    assert clipboard() == "before"
