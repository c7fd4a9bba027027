"""vxlib, the standard support library shipped with the engine: the hello
world that opens docs/making-games.md runs as written, and the library's
drawing, key names, frame timer and quit request do what the guide says."""
import contextlib
import os
import re
import signal
import subprocess
import time
from pathlib import Path

from vxgame import VXTOOL, RunningGame, png_bytes, write_game
from xdo import key_tap

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("VX_BUILD_DIR", ROOT / "build"))
VXLIB = BUILD / "src" / "vxlib"
END = "被调试VX程序运行完毕"
BACKGROUND = (30, 30, 50)


def guide_hello_world() -> str:
    """The first Lua block of the guide."""
    guide = (ROOT / "docs" / "making-games.md").read_text(encoding="utf-8")
    return re.search(r"```lua\n(.*?)```", guide, re.S).group(1)


def engine_pids(parent_pid):
    """The engines that `vxtool run` started."""
    return subprocess.run(["pgrep", "-P", str(parent_pid)], capture_output=True, text=True).stdout.split()


@contextlib.contextmanager
def vxtool_run(game):
    """Runs a game folder with vxlib through `vxtool run`; its output (UTF-8)
    reads like the editor's. The engine is ended with vxtool if the test fails."""
    with RunningGame(game, command=[VXTOOL, "run", game, "--lib", VXLIB], encoding="utf-8") as run:
        try:
            yield run
        finally:
            for pid in engine_pids(run.proc.pid) if run.proc.poll() is None else []:
                os.kill(int(pid), signal.SIGKILL)


def engine_window(parent_pid, timeout=20):
    """The visible window of the engine that `vxtool run` started."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for child in engine_pids(parent_pid):
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", child],
                                   capture_output=True, text=True).stdout.split()
            if found:
                return found[0]
        time.sleep(0.1)
    raise AssertionError("no engine window")


def grab(window, w, h):
    raw = subprocess.run(["import", "-window", window, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout
    assert len(raw) == w * h * 3, len(raw)
    return lambda x, y: tuple(raw[(y * w + x) * 3:(y * w + x) * 3 + 3])


def near(pixel, colour, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def test_guide_hello_world_runs_as_written(tmp_path, display):
    code = guide_hello_world()
    assert len(code.strip().splitlines()) < 15
    red = [[(220, 30, 30)] * 100 for _ in range(100)]
    game = write_game(tmp_path / "hello", {"main.lua": code, "hello.png": png_bytes(red)})
    with vxtool_run(game) as run:
        window = engine_window(run.proc.pid)
        time.sleep(1.0)
        pixel = grab(window, 640, 480)
        assert near(pixel(320, 240), (220, 30, 30)), "the picture at (270, 190), 100 x 100"
        assert near(pixel(272, 192), (220, 30, 30)), "its top-left corner"
        assert near(pixel(600, 400), BACKGROUND)
        assert any(min(pixel(x, y)) > 200 for x in range(20, 300) for y in range(20, 50)), "the text"

        key_tap("space")  # turns the picture by 30 degrees: its corners move
        time.sleep(0.5)
        turned = grab(window, 640, 480)
        assert near(turned(272, 192), BACKGROUND)
        assert near(turned(320, 240), (220, 30, 30))

        key_tap("Escape")  # 退出(): the window closes as by its close button
        result = run.finish(timeout=20)
    assert result.returncode == 0
    assert END in result.editor


# A 20 x 20 picture of four quadrants: red, green / blue, white.
QUADRANTS = [[(255, 0, 0)] * 10 + [(0, 255, 0)] * 10 for _ in range(10)] + \
            [[(0, 0, 255)] * 10 + [(255, 255, 255)] * 10 for _ in range(10)]

SHAPES = """
C_引擎_创建("vxlib", 60, 400, 300, true, true, true, "", false)
local 图 = loadimg("quad.png", 0)
print("keys", 键.空格, 键.SPACE, 键.回车, 键.ENTER, 键.ESC, 键.退出, 键.下, 键.DOWN, 键.A, 键["7"], 键.F1, 键.F12,
  键.左键, 键.MOUSE_RIGHT, KEY.中键)
print("size", 图片尺寸(图))
local 时钟 = 帧计时器()
local 次数, 问过 = 0, 0
function 屏幕逻辑()
  时钟:更新()
  if 时钟:每隔(0.25) then 次数 = 次数 + 1 end
  if 时钟.帧数 == 40 then print(string.format("timer %d %.3f", 次数, 时钟.总秒)) end
  if 时钟.帧数 == 45 then print("ready", C_取窗口句柄()) end
  if C_取按键按下(键.Q) then 退出() end
end
function 屏幕渲染()
  清屏(ARGB(255, 0, 0, 0))
  画矩形(10, 10, 40, 30, ARGB(255, 255, 0, 0))
  画矩形(60, 10, 40, 30, ARGB(255, 0, 255, 0), true)
  画线(10, 60, 110, 60, ARGB(255, 0, 0, 255), 3)
  画圆(200, 50, 20, ARGB(255, 255, 255, 0))
  画圆(260, 50, 20, ARGB(255, 255, 255, 0), true)
  画图(图, 10, 100)
  画图区域(图, 10, 0, 10, 10, 50, 100, 2)
  画图(图, 100, 100, 1, 90)
  画图(图, 150, 100, -1)
  画图(图, 200, 100, 1, 0, nil, 128)
  画图(图, 250, 100, 1, 0, ARGB(255, 0, 255, 255))
end
function 屏幕关闭()
  问过 = 问过 + 1
  print("close asked", 问过)
  return 问过 > 1
end
"""


def test_library_draws_names_keys_times_frames_and_quits(tmp_path, display):
    game = write_game(tmp_path / "game", {"main.lua": SHAPES, "quad.png": png_bytes(QUADRANTS)})
    with vxtool_run(game) as run:
        window = run.wait_for(r"ready\s+(\d+)").group(1)
        pixel = grab(window, 400, 300)
        editor = run.editor
        assert re.search(r"keys\s+32 32 13 13 27 27 40 40 65 55 112 123 1 2 4\b".replace(" ", r"\s+"), editor), editor
        assert re.search(r"size\s+20\s+20", editor), editor
        fired, total = re.search(r"timer (\d+) ([\d.]+)", editor).groups()
        assert 0.3 < float(total) < 5
        assert abs(int(fired) - int(float(total) / 0.25)) <= 1, (fired, total)

        checks = {
            "filled rectangle": ((30, 25), (255, 0, 0)),
            "outline's left edge": ((60, 25), (0, 255, 0)),
            "outline's inside": ((80, 25), (0, 0, 0)),
            "thick line": ((60, 60), (0, 0, 255)),
            "line's width, above": ((60, 59), (0, 0, 255)),
            "line's width, below": ((60, 61), (0, 0, 255)),
            "beyond the line's width": ((60, 63), (0, 0, 0)),
            "filled circle": ((200, 50), (255, 255, 0)),
            "outline circle's inside": ((260, 50), (0, 0, 0)),
            "picture, top-left red": ((13, 103), (255, 0, 0)),
            "picture, top-right green": ((27, 103), (0, 255, 0)),
            "picture, bottom-left blue": ((13, 117), (0, 0, 255)),
            "picture, bottom-right white": ((27, 117), (255, 255, 255)),
            "part, scaled 2": ((68, 118), (0, 255, 0)),
            "turned 90 degrees: red at top-right": ((117, 103), (255, 0, 0)),
            "turned 90 degrees: blue at top-left": ((103, 103), (0, 0, 255)),
            "mirrored: green at left": ((153, 103), (0, 255, 0)),
            "half alpha": ((203, 103), (128, 0, 0)),
            "tinted cyan: white becomes cyan": ((267, 117), (0, 255, 255)),
            "tinted cyan: red becomes black": ((253, 103), (0, 0, 0)),
        }
        wrong = {name: pixel(*at) for name, (at, colour) in checks.items() if not near(pixel(*at), colour)}
        assert not wrong, wrong
        assert any(near(pixel(x, 50), (255, 255, 0)) for x in range(277, 282)), "outline circle's edge"

        key_tap("q")  # refused by 屏幕关闭, the game goes on
        run.wait_for(r"close asked\s+1")
        time.sleep(0.3)
        assert run.proc.poll() is None
        key_tap("q")
        run.wait_for(r"close asked\s+2")
        result = run.finish(timeout=20)
    assert result.returncode == 0
    assert result.editor.rstrip().endswith(END)
