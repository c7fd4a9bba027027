"""The engine's own message box: an error in the main script is shown in a
small window the engine draws with its own fonts, so it shows (Chinese
included) on a bare X server: the test display runs no window manager and
has no core fonts installed. Enter answers it; the text also goes to
standard error."""
import subprocess
import time

from vxgame import start_debug, write_game
from xdo import focus, key_tap

GAME = """
error("中文错误：存档损坏", 0)
"""


def find_windows(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True)
    return found.stdout.split()


def geometry(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True, check=True).stdout
    values = {line.split(":")[0].strip(): line.split(":")[1].strip() for line in info.splitlines() if ":" in line}
    return int(values["Width"]), int(values["Height"])


def wait_for_box(run, seconds=60):
    """The engine's first visible window; on failure the engine's output says
    how far it came."""
    deadline = time.monotonic() + seconds
    while not (windows := find_windows(run.proc.pid)):
        if time.monotonic() > deadline:
            run.proc.kill()
            raise AssertionError(f"no message box: {run.finish()}")
        assert run.proc.poll() is None, run.finish()
        time.sleep(0.1)
    return windows[0]


def test_message_box_draws_chinese_text_and_answers_enter(tmp_path, display):
    game = write_game(tmp_path / "game", {"main.lua": GAME})
    with start_debug(game, env={"VX_NONINTERACTIVE": "0"}) as run:
        box = wait_for_box(run)
        deadline = time.monotonic() + 20
        # The box is mapped before its first picture arrives: capture until
        # the red icon shows.
        while True:
            w, h = geometry(box)
            raw = subprocess.run(["import", "-window", box, "-depth", "8", "rgb:-"], capture_output=True,
                                 check=True).stdout
            assert len(raw) == w * h * 3
            pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
            red = [i for i, p in enumerate(pixels) if p[0] > 200 and p[1] < 60 and p[2] < 80]
            if len(red) > 200 or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        dark = [i for i, p in enumerate(pixels) if max(p) < 80]
        # Glyph strokes: dark pixels over many rows and columns of the box's
        # upper part (the text), and the red error icon at its left.
        rows = {i // w for i in dark if i // w < h - 50}
        columns = {i % w for i in dark if i // w < h - 50}
        assert len(rows) >= 8 and len(columns) >= 60, (len(rows), len(columns))
        assert len(red) > 200
        # The button's label "确定" in the bottom band.
        assert any(i // w >= h - 50 for i in dark), "button label"

        focus(box)
        key_tap("Return")
        result = run.finish(timeout=20)
    assert "[错误] 发现错误:" in result.stderr and "中文错误：存档损坏" in result.stderr
    assert result.editor.endswith("被调试VX程序运行完毕")


LONG_TEXT = r"""
local win = require("winlib")
local lines = {}
for i = 1, 3000 do lines[i] = "第" .. i .. "行" end
print("answer", win.user32.MessageBoxA(nil, table.concat(lines, "\n"), "长文本", 4))  -- MB_YESNO
"""


def test_a_box_with_a_very_long_text_is_shown_cut_and_answered_by_the_player(tmp_path, display):
    from test_windows_ffi import WINLIB
    game = write_game(tmp_path / "game", {"main.lua": LONG_TEXT, "winlib.lua": WINLIB})
    with start_debug(game, env={"VX_NONINTERACTIVE": "0"}) as run:
        box = wait_for_box(run)
        width, height = geometry(box)
        assert height < 1200  # what fits, not 3,000 lines
        focus(box)
        key_tap("Right")  # from Yes to No
        key_tap("Return")
        result = run.finish(timeout=20)
    assert "*  answer 7" in result.editor  # IDNO, the player's answer
    assert "第3000行" in result.stderr  # the whole text still goes to standard error
