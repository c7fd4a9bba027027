"""The demo game (examples/demo), packaged as the build writes it, played
under Xvfb with real input: the name typed into the input box (Chinese
through the input method path), the hero walked with a key and a click, the
music switched off, a screenshot taken with F12, the window closed; then a
second start that finds the saved settings and ends with the error key F9.
The game folder runs in debug mode through `vxtool run` with its library.

With VX_DEMO_PICTURE=path the screenshot is also written there as a PNG
(the README's picture: VX_DEMO_PICTURE=$PWD/docs/demo.png ctest -R demo)."""
import os
import re
import shutil
import signal
import subprocess
import struct
import time
import zlib
from pathlib import Path

import pytest

import xdo
from soundcheck import Capture, disk_audio
from vxgame import VXTOOL, RunningGame, start_packaged

BUILD = Path(os.environ.get("VX_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))
PACKAGED = BUILD / "examples" / "demo-packaged"
FOLDER, LIBRARY = BUILD / "examples" / "demo", BUILD / "examples" / "demolib"
ASSETS = BUILD / "examples" / "demo-assets"  # the map's materials and layers (make_assets.py)
VXLIB = BUILD / "src" / "vxlib"  # the engine's standard library, loaded first
NAME = "vx玩家"
START = (20 * 32 + 16, 16 * 32 + 26)  # the hero's start in world pixels (main.lua)
STAR = (18 * 32 + 16, 17 * 32 + 16)   # the centre of a star near it (world.txt)
NAME_BOX = (92, 9, 196, 26)           # x, y, w, h (hud.lua)
SHIRT = (214, 52, 48)                 # the hero's shirt (make_assets.py)
GOLD = (255, 214, 64)                 # the score text


def read_bmp(path: Path):
    """A 24-bit bottom-up BMP as rows of (r, g, b), top row first."""
    data = path.read_bytes()
    assert data[:2] == b"BM", "not a BMP"
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    assert bits == 24
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = data[offset + y * stride: offset + y * stride + width * 3]
        rows.append([(row[i + 2], row[i + 1], row[i]) for i in range(0, width * 3, 3)])
    return rows


def write_png(path: Path, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                     + chunk(b"IEND", b""))


def read_png(path: Path):
    """An 8-bit RGBA PNG whose rows are all unfiltered, as make_assets.py
    writes them: rows of (r, g, b, a), top row first."""
    data = path.read_bytes()
    width, height, depth, kind = struct.unpack_from(">IIBB", data, 16)
    assert (depth, kind) == (8, 6), path
    body, at = b"", 8
    while at < len(data):
        size, = struct.unpack_from(">I", data, at)
        if data[at + 4:at + 8] == b"IDAT":
            body += data[at + 8:at + 8 + size]
        at += size + 12
    raw, stride = zlib.decompress(body), width * 4 + 1
    assert all(raw[y * stride] == 0 for y in range(height)), f"{path}: filtered rows"
    return [[tuple(raw[y * stride + 1 + x * 4: y * stride + 5 + x * 4]) for x in range(width)]
            for y in range(height)]


def check_ground(rows, hero):
    """The view's ground, where nothing else is drawn over it, is exactly
    the map's first layer at the camera of a hero standing at `hero` (its
    opaque tiles drawn 1:1 over the clear colour): the tiles, however the
    game draws them, land on the same pixels with the same colours."""
    materials = {int(f.name[:2]): read_png(f) for f in (ASSETS / "materials").glob("*.png")}
    layers, layer = [], None
    for line in (ASSETS / "layers.txt").read_text().splitlines():
        if line == "layer":
            layer = []
            layers.append(layer)
        elif layer is not None:
            x, y, ui = map(int, line.split()[:3])
            layer.append((x, y, ui))
    world_w, world_h = 1280, 960
    camera = (max(0, min(world_w - 800, hero[0] - 400)), max(-44, min(world_h - 600 + 44, hero[1] - 300)))
    ground = {(x // 32, y // 32): materials[ui] for x, y, ui in layers[0]}
    # what is drawn over the ground: the top bar, the message line, the spectrum and the
    # help line, every decoration, star (3 pixels up and down as it floats) and the hero
    covered = [(0, 0, 800, 44), (0, 494, 800, 600), (hero[0] - camera[0] - 48, hero[1] - camera[1] - 96, 96, 112)]
    for x, y, ui in layers[1] + layers[2]:
        w, h = len(materials[ui][0]), len(materials[ui])
        covered.append((x - camera[0], y - camera[1] - 4, w, h + 8))
    hidden = [bytearray(800) for _ in range(600)]
    for x, y, w, h in covered:
        left, right = max(x, 0), min(x + w, 800)
        for sy in range(max(y, 0), min(y + h, 600)) if left < right else ():
            hidden[sy][left:right] = b"\1" * (right - left)
    compared, wrong = 0, []
    for sy in range(600):
        for sx in range(800):
            if hidden[sy][sx]:
                continue
            wx, wy = sx + camera[0], sy + camera[1]
            tile = ground.get((wx // 32, wy // 32)) if wx >= 0 and wy >= 0 else None
            want = tile[wy % 32][wx % 32][:3] if tile else (24, 28, 40)
            compared += 1
            if rows[sy][sx] != want:
                wrong.append((sx, sy, rows[sy][sx], want))
    assert compared > 800 * 450 // 3, compared
    assert not wrong, f"{len(wrong)} of {compared} ground pixels differ, first {wrong[:5]} (camera {camera})"


def near(p, colour, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(p, colour))


def count(rows, x0, y0, x1, y1, test):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(rows[y][x]))


def ini(path: Path):
    """The key=value lines of the settings file (GBK)."""
    return dict(line.split("=", 1) for line in path.read_bytes().decode("gbk").splitlines() if "=" in line)


def type_into_name_box(game, text):
    """Types one character at a time and waits for the box to show it.
    ASCII goes through xdotool; a character the keyboard map lacks through
    a key mapped to it until the game has shown it."""
    for i, character in enumerate(text):
        start = len(game.editor)
        if character.isascii():
            xdo.xdotool("type", character)
        else:
            with xdo.MappedKey(character) as key:
                key.tap()
                game.wait_for(f"名字框文字: {re.escape(text[:i + 1])}\r?\n", start=start)
        game.wait_for(f"名字框文字: {re.escape(text[:i + 1])}\r?\n", start=start)


@pytest.fixture
def demo(tmp_path, display):
    """A copy of what the build writes for the packaged demo: it writes its
    settings beside itself, and those of someone who played the built demo
    must not reach the test."""
    if not (PACKAGED / "vxdemo").exists():
        pytest.fail(f"the packaged demo is missing: build the target example_demo_packaged ({PACKAGED})")
    folder = tmp_path / "demo"
    shutil.copytree(PACKAGED / "data", folder / "data")
    for name in ("vxdemo", "libvxwin32.so"):
        shutil.copy2(PACKAGED / name, folder / name)
    return folder


def test_demo_plays_saves_its_settings_and_shows_a_script_error(demo, tmp_path):
    shot, walked, audio = tmp_path / "shot.bmp", tmp_path / "walked.bmp", tmp_path / "audio.raw"
    env = {**disk_audio(audio), "VX_DEMO_SCREENSHOT": str(shot)}
    with start_packaged(demo / "vxdemo", env=env, timeout=30) as game:
        window = game.wait_for(r"演示开始: 地图 1280x960, 3 层, (\d+) 颗星星, 窗口 (\d+)").group(2)
        xdo.focus(window)

        # The name box takes the mouse; the name goes in as typed text and
        # through the input method path; Enter saves it.
        xdo.move_mouse(window, NAME_BOX[0] + 20, NAME_BOX[1] + 12)
        xdo.click(1)
        game.wait_for("名字框: 获得焦点")
        type_into_name_box(game, NAME)
        xdo.key_tap("Return")
        game.wait_for(f"你好，{NAME}！名字已保存")

        # Click on a star to walk there and pick it up, then walk right with
        # the arrow key. The view follows the hero, who stands at its centre
        # (400, 300).
        start = len(game.editor)
        xdo.move_mouse(window, STAR[0] - (START[0] - 400), STAR[1] + 16 - (START[1] - 300))
        xdo.click(1)
        game.wait_for("消息: \\+1 ★  还剩 (\\d+) 颗", start=start)
        xdo.key_down("Right")
        time.sleep(0.6)  # how long the key is held: the hero walks 150 pixels a second
        xdo.key_up("Right")

        start = len(game.editor)
        xdo.key_tap("F12")
        game.wait_for("截图已保存", start=start)
        shutil.copy(shot, walked)
        xdo.key_tap("m")
        game.wait_for("音乐：关", start=start)
        # the view standing still for a while after the walk
        start = len(game.editor)
        xdo.key_tap("F12")
        game.wait_for("截图已保存", start=start)
        game.signal()  # closes the window as its close button does
        run = game.finish()
    assert run.returncode == 0, run.stderr
    assert "再见" in run.editor

    # Settings: the name, the music switch, and where the hero stopped (right of the star).
    settings = ini(demo / "设置.ini")
    assert settings["玩家名"] == NAME and settings["音乐"] == "关" and settings["启动次数"] == "1"
    assert settings["最高分"] == "1"
    x, y = map(int, settings["位置"].split(","))
    assert x > STAR[0] + 30 and abs(y - 16 - STAR[1]) < 24, (x, y)

    # The ground after the camera followed the hero, just after the walk and
    # a while later.
    check_ground(read_bmp(walked), (x, y))
    check_ground(read_bmp(shot), (x, y))

    # The screenshot: the map fills the view, the hero stands near its centre,
    # the texts and the name box are drawn over it.
    rows = read_bmp(walked)
    assert (len(rows[0]), len(rows)) == (800, 600)
    if os.environ.get("VX_DEMO_PICTURE"):
        write_png(Path(os.environ["VX_DEMO_PICTURE"]), rows)
    grass = count(rows, 0, 60, 800, 490, lambda p: p[1] > p[0] + 30 and p[1] > p[2] + 30)
    assert grass > 800 * 430 // 4, "no map"
    assert count(rows, 0, 60, 800, 490, lambda p: p[2] > p[0] + 80) > 500, "no water"
    assert count(rows, 340, 220, 460, 330, lambda p: near(p, SHIRT)) > 60, "no hero"
    assert count(rows, 300, 5, 700, 40, lambda p: near(p, GOLD, 40)) > 100, "no score text"
    assert count(rows, 0, 500, 620, 540, lambda p: min(p) > 200) > 100, "no message"
    assert count(rows, 700, 5, 800, 40, lambda p: min(p) > 200) > 40, "no FPS text"
    assert count(rows, 0, 556, 800, 600, lambda p: min(p) > 150) > 300, "no help text"
    bx, by, bw, bh = NAME_BOX
    assert count(rows, bx + 4, by + 4, bx + bw - 4, by + bh - 4, lambda p: near(p, (32, 40, 60), 6)) > 500, \
        "no name box"
    assert count(rows, bx + 4, by + 4, bx + bw - 4, by + bh - 4, lambda p: min(p) > 180) > 20, "no name"
    assert count(rows, 630, 490, 790, 545, lambda p: p[0] > 100 and p[2] < 120 and p[1] > 60) > 50, \
        "no spectrum"

    # Sound: the music reached the disk audio driver, and so did the star's
    # sound (a square wave at 1318.5 Hz, found by its third harmonic, which
    # the music does not reach).
    capture = Capture(audio)
    assert capture.seconds() > 1
    assert capture.peak(0.5, min(capture.seconds(), 3)) > 0.05
    windows = [i * 0.02 for i in range(int(capture.seconds() / 0.02) - 1)]
    coin = [capture.goertzel(t, t + 0.02, 3 * 1318.5) for t in windows]
    assert max(coin) > 0.05 and sorted(coin)[len(coin) // 2] < 0.01, (max(coin), sorted(coin)[len(coin) // 2])

    # Second start: the saved name is back; F9 raises a script error, which
    # is reported (error.txt, translated) and ends the game.
    with start_packaged(demo / "vxdemo", env=disk_audio(tmp_path / "audio2.raw"), timeout=30) as game:
        window, at = game.wait_for(r"窗口 (\d+), 主角在 (\d+,\d+)").groups()
        assert at == f"{x},{y}"  # the hero starts where it stopped
        game.wait_for(f"欢迎回来，{NAME}")
        xdo.focus(window)
        xdo.key_tap("F9")
        run = game.finish()
    assert run.returncode == 1  # ended by a script error
    error = (demo / "error.txt").read_bytes().decode("gbk")
    assert re.search(r'\[string "main"\]:\d+: attempt to index local \'不存在的表\' \(为空值\)', error), error
    assert ini(demo / "设置.ini")["启动次数"] == "2"


def test_demo_runs_from_its_folder_through_vxtool_run(tmp_path, display):
    folder = tmp_path / "demo"
    shutil.copytree(FOLDER, folder, ignore=shutil.ignore_patterns("*.ini", "*.bmp", "error.txt"))
    command = [VXTOOL, "run", folder, "--lib", VXLIB, "--lib", LIBRARY]
    with RunningGame(folder, env={"SDL_AUDIODRIVER": "dummy"}, command=command, encoding="utf-8") as game:
        game.wait_for(r"\* +演示开始: 地图 1280x960, 3 层, \d+ 颗星星, 窗口 (\d+)")
        xdo.key_tap("F9")
        run = game.finish()
    assert run.returncode == 1, run.stderr  # ended by a script error
    # debug output and the error report go to the editor (here the terminal)
    assert "F9: 脚本错误" in run.editor and "main.lua:" in run.editor and "被调试VX程序运行完毕" in run.editor
    assert "不存在的表" in (folder / "error.txt").read_bytes().decode("gbk")
    assert ini(folder / "设置.ini")["启动次数"] == "1"


def visible_windows(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True)
    return found.stdout.split()


def test_ctrl_c_during_the_close_question_ends_the_demo(demo):
    # The first Ctrl+C asks "要离开星星收集吗？" in a yes/no box; a second
    # one while the box is open ends the game instead of asking again.
    with start_packaged(demo / "vxdemo", env={"VX_NONINTERACTIVE": "0"}, timeout=30) as game:
        game.wait_for(r"演示开始")
        game.signal(signal.SIGINT)
        deadline = time.monotonic() + 20
        while len(visible_windows(game.proc.pid)) < 2:
            assert time.monotonic() < deadline, "no close question"
            assert game.proc.poll() is None
            time.sleep(0.05)
        game.signal(signal.SIGINT)
        run = game.finish(timeout=15)
    assert run.returncode == 0, run.stderr
    assert run.stderr.count("要离开星星收集吗？") == 1
    assert "再见" not in run.editor
