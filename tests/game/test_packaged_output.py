"""What `vxtool bundle` writes and how a packaged game talks to its
terminal: a stripped engine and a report of what was written, the game's
files inside the bundle with --single-file, print and io.write in the
locale's encoding, and listings aligned for Chinese names."""
import os
import re
import shutil
import struct
import subprocess
from pathlib import Path

from vxgame import VXENGINE, VXTOOL, vxtool, write_game

OUTPUT_GAME = {"main.lua": (
    'print("中文", 1)\n'
    'io.write("写", "\\n")\n'
    'io.write("\\214") io.write("\\208\\n")\n'  # 中 in two writes
    'io.stderr:write("错误流\\n")\n')}


def run_in(exe, env, cwd=None):
    return subprocess.run([str(exe)], capture_output=True, cwd=cwd, timeout=60,
                          env={**os.environ, "VX_NONINTERACTIVE": "1", **env})


def test_print_and_io_write_reach_a_utf8_terminal_as_utf8(tmp_path):
    game = write_game(tmp_path / "game", OUTPUT_GAME)
    exe = tmp_path / "dist" / "game"
    vxtool("bundle", game, "-o", exe)

    utf8 = run_in(exe, {"LC_ALL": "C.UTF-8"})
    assert utf8.returncode == 0
    assert utf8.stdout.decode("utf-8") == "中文\t1\n写\n中\n"
    assert utf8.stderr.decode("utf-8") == "错误流\n"

    for env in ({"LC_ALL": "C.UTF-8", "VX_OUTPUT_ENCODING": "gbk"}, {"LC_ALL": "C"}):
        raw = run_in(exe, env)
        assert raw.stdout == "中文\t1\n写\n中\n".encode("gbk"), env
        assert raw.stderr == "错误流\n".encode("gbk"), env


def test_bundle_writes_a_stripped_engine_and_says_what_it_wrote(tmp_path):
    game = write_game(tmp_path / "game", {"main.lua": 'print("ok")\n', "sub/x.lua": "",
                                          "图/英雄.png": b"png", "data.txt": "abc"})
    exe = tmp_path / "dist" / "game"
    report = vxtool("bundle", game, "-o", exe).stdout.decode()
    size = exe.stat().st_size
    engine_size = Path(VXENGINE).stat().st_size
    assert size < engine_size, (size, engine_size)
    # The debug information and symbols stayed behind: the copy ends with its
    # code and data, and has no section headers.
    data = exe.read_bytes()
    section_headers_offset, = struct.unpack_from("<Q", data, 0x28)
    section_headers, = struct.unpack_from("<H", data, 0x3C)
    assert (section_headers_offset, section_headers) == (0, 0)
    lines = report.splitlines()
    assert re.fullmatch(rf"wrote {re.escape(str(exe))}: [\d.]+ [KM]B \(engine [\d.]+ [KM]B, 2 scripts, 0 libraries\)",
                        lines[0]), lines[0]
    assert lines[1] == "copied beside it: 2 files"
    assert [line.split() for line in lines[2:4]] == [["data.txt", "3", "bytes"], ["图/英雄.png", "3", "bytes"]]
    assert lines[4:] == ["copied libvxwin32.so beside it (the Windows libraries for ffi)"]
    assert (exe.parent / "libvxwin32.so").is_file()
    assert run_in(exe, {"VX_OUTPUT_ENCODING": "gbk"}).stdout == b"ok\n"


def test_single_file_bundle_runs_from_an_empty_folder(tmp_path, display):
    game = write_game(tmp_path / "game", {
        "main.lua": (
            'print(文件是否存在("Data\\\\Hero.PNG"), 文件是否存在("nothing.txt"))\n'
            'print(读配置项("设置.ini", "玩家", "名字", "无"))\n'
            '写配置项("设置.ini", "玩家", "名字", "小红")\n'  # written to the folder, read back from there
            'print(读配置项("设置.ini", "玩家", "名字", "无"))\n'
            'C_引擎_创建("一个文件", 60, 32, 32, true, true, true, "", false)\n'
            'print("texture", loadimg("DATA/hero.png", 0) > 0)\n'
            'os.exit(0)\n'),
        "data/hero.png": png_2x2(),
        "设置.ini": "[玩家]\r\n名字=小明\r\n",
    })
    exe = tmp_path / "dist" / "game"
    report = vxtool("bundle", game, "-o", exe, "--single-file").stdout.decode()
    assert "files inside it: 2" in report
    assert sorted(p.name for p in exe.parent.iterdir()) == ["game"]  # nothing beside it
    assert "files: 2 entries" in vxtool("list", exe).stdout.decode()
    vxtool("extract", exe, "-o", tmp_path / "out")
    assert (tmp_path / "out" / "files" / "设置.ini").read_bytes() == (game / "设置.ini").read_bytes()
    assert (tmp_path / "out" / "files" / "data" / "hero.png").read_bytes() == png_2x2()

    empty = tmp_path / "empty"
    empty.mkdir()
    shutil.copy(exe, empty / "game")
    run = run_in(empty / "game", {"VX_OUTPUT_ENCODING": "gbk"}, cwd="/")
    assert run.returncode == 0, run.stderr
    assert run.stdout.decode("gbk").splitlines() == ["true\tfalse", "小明", "小红", "texture\ttrue"]
    assert sorted(p.name for p in empty.iterdir()) == ["game", "设置.ini"]  # only what the game wrote


def png_2x2():
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes([255, 0, 0, 255] * 2) for _ in range(2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def test_list_aligns_chinese_names_by_display_width(tmp_path):
    game = write_game(tmp_path / "game", {"main.lua": "", "模块甲.lua": "x = 1", "ab.lua": "y = 22"})
    exe = tmp_path / "dist" / "game"
    vxtool("bundle", game, "-o", exe)
    lines = [line for line in vxtool("list", exe).stdout.decode().splitlines() if line.startswith("  ")]
    assert len(lines) == 3

    def width(text):
        return sum(2 if "\u4e00" <= c <= "\u9fff" else 1 for c in text)
    ends = {width(line) for line in lines}
    assert len(ends) == 1, lines  # the length column ends in the same column


def test_version(tmp_path):
    out = subprocess.run([VXTOOL, "--version"], capture_output=True, check=True).stdout.decode()
    assert re.fullmatch(r"vxtool \d+\.\d+\.\d+\n", out)
