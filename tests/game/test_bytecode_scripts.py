"""Games whose scripts are LuaJIT bytecode made by a 32-bit LuaJIT, as the
Windows tools make them (tests/fixtures/bytecode32, written by a real i386
luajit), in debug mode and packaged; bytecode of a 64-bit GC64 LuaJIT is
refused with the engine's message; `vxtool compile` writes what the 32-bit
LuaJIT writes."""
import shutil
import subprocess
from pathlib import Path

import pytest

from vxgame import run_debug, run_packaged, vxtool, write_game

FIXTURES = Path(__file__).resolve().parent.parent / "fixtures" / "bytecode32"
END = "被调试VX程序运行完毕"
OUTPUT = ["英雄 小明 走了2步", "形状 形状:方块 9", "常数 81985529216486895ULL 8"]
# A library of source that makes main take the path to the failing module.
FAILING = {"Lib_Main_.lua": "出错 = true\n"}


def game_and_library(tmp_path, variant):
    game = tmp_path / "game"
    lib = tmp_path / "libs" / "形状库"
    shutil.copytree(FIXTURES / variant / "game", game)
    shutil.copytree(FIXTURES / variant / "lib", lib)
    return game, lib


def run_in_mode(tmp_path, mode, game, libs):
    """The game's output lines and error report, in debug mode or packaged."""
    lib_args = [a for lib in libs for a in ("--lib", lib)]
    if mode == "debug":
        libfile = ""
        if libs:
            libfile = tmp_path / "lib.tmp"
            vxtool("libfile", *lib_args, "-o", libfile)
        run = run_debug(game, library_file=str(libfile))
        lines = [line.removeprefix("*  ") for line in run.editor.split("\r\n") if line.startswith("*  ")]
        folder = game
    else:
        exe = tmp_path / "dist" / "game"
        vxtool("bundle", game, "-o", exe, *lib_args)
        run = run_packaged(exe)
        lines = run.stdout.replace("\t", " ").splitlines()  # print's own separator
        folder = exe.parent
    report = (folder / "error.txt").read_bytes().decode("gbk") if (folder / "error.txt").exists() else ""
    return run, lines, report


@pytest.mark.parametrize("variant", ["stripped", "debug"])
@pytest.mark.parametrize("mode", ["debug", "packaged"])
def test_32bit_bytecode_game_runs(tmp_path, variant, mode):
    game, lib = game_and_library(tmp_path, variant)
    run, lines, report = run_in_mode(tmp_path, mode, game, [lib])
    assert run.returncode == 0, run.stderr
    assert lines == OUTPUT
    assert report == ""


@pytest.mark.parametrize("mode", ["debug", "packaged"])
@pytest.mark.parametrize("variant,place", [("debug", "broken.lua:4: "), ("stripped", "")])
def test_error_in_bytecode_is_reported(tmp_path, mode, variant, place):
    """With line information the report names the file and line, as for source."""
    game, lib = game_and_library(tmp_path, variant)
    failing = write_game(tmp_path / "libs" / "开关", FAILING)
    run, lines, report = run_in_mode(tmp_path, mode, game, [lib, failing])
    assert run.returncode == 1
    assert lines == OUTPUT
    assert report.startswith(place), report
    assert "不存在" in report


def gc64_bytecode(tmp_path) -> bytes:
    """main.lua compiled by the system's 64-bit luajit (a GC64 build)."""
    source = tmp_path / "gc64.lua"
    source.write_bytes('print("不该运行")\n'.encode("gbk"))
    out = tmp_path / "gc64.out"
    subprocess.run(["luajit", "-b", source, out], check=True)
    data = out.read_bytes()
    if not data[4] & 0x08:
        pytest.skip("the system's luajit is not a GC64 build")
    return data


def test_gc64_bytecode_gives_the_message_and_in_debug_mode_the_fix(tmp_path):
    game = write_game(tmp_path / "game", {"main.lua": gc64_bytecode(tmp_path)})
    run = run_debug(game)
    assert run.returncode == 1
    report = (game / "error.txt").read_bytes().decode("gbk")
    first, hint = report.split("\r\n")[:2]
    assert first == "main.lua: 无法加载不兼容的字节码"
    assert "64 位 (GC64)" in hint and "vxtool compile" in hint
    assert "不该运行" not in run.editor

    exe = tmp_path / "dist" / "game"
    vxtool("bundle", game, "-o", exe)
    run = run_packaged(exe)
    assert run.returncode == 1
    assert (exe.parent / "error.txt").read_bytes().decode("gbk") == "main: 无法加载不兼容的字节码\r\n"


def test_gc64_bytecode_behind_require_names_the_fix(tmp_path):
    game = write_game(tmp_path / "game", {"main.lua": 'require("mod")\n', "mod.lua": gc64_bytecode(tmp_path)})
    run = run_debug(game)
    assert run.returncode == 1
    report = (game / "error.txt").read_bytes().decode("gbk")
    assert "无法加载不兼容的字节码" in report and "vxtool compile" in report


@pytest.mark.parametrize("variant,flags", [("stripped", []), ("debug", ["-g"])])
def test_vxtool_compile_writes_what_the_32bit_luajit_writes(tmp_path, variant, flags):
    out = tmp_path / "out"
    for part in ("game", "lib"):
        # The sources are kept as UTF-8 here; a line as short as Libdofile("形状")
        # reads as GBK too, so the reading is named.
        result = vxtool("compile", FIXTURES / "source" / part, "-o", out / part, "--encoding", "utf8", *flags)
        assert b"compiled" in result.stdout
    for expected in sorted((FIXTURES / variant).rglob("*.lua")):
        rel = expected.relative_to(FIXTURES / variant)
        assert (out / rel).read_bytes() == expected.read_bytes(), rel

    # The compiled game runs.
    run, lines, report = run_in_mode(tmp_path, "debug", out / "game", [out / "lib"])
    assert run.returncode == 0 and lines == OUTPUT and report == ""


def test_vxtool_compile_single_file_errors_and_refused_outputs(tmp_path):
    good = tmp_path / "good.lua"
    good.write_bytes('print("好")\n'.encode("gbk"))
    vxtool("compile", good, "-o", tmp_path / "good.out")
    assert (tmp_path / "good.out").read_bytes()[:5] == b"\x1bLJ\x02\x02"  # stripped, 32-bit frames

    bad = tmp_path / "bad.lua"
    bad.write_text("local x = = 1\n")
    result = vxtool("compile", good, bad, "-o", tmp_path / "many", check=False)
    assert result.returncode == 1
    assert b"bad.lua:1:" in result.stderr
    assert (tmp_path / "many" / "good.lua").exists() and not (tmp_path / "many" / "bad.lua").exists()

    for args in ([good, "-o", good], [FIXTURES / "source" / "game", "-o", FIXTURES / "source" / "game" / "x"]):
        result = vxtool("compile", *args, check=False)
        assert result.returncode == 1 and b"output" in result.stderr


def test_bundle_bytecode_compiles_game_and_libraries(tmp_path):
    exe = tmp_path / "dist" / "game"
    failing = write_game(tmp_path / "开关", {"Lib_Main_.lua": FAILING["Lib_Main_.lua"].encode("utf-8")})
    vxtool("bundle", FIXTURES / "source" / "game", "-o", exe, "--lib", FIXTURES / "source" / "lib",
           "--lib", failing, "--bytecode", "-g", "--encoding", "utf8")
    vxtool("extract", exe, "-o", tmp_path / "x")
    for chunk in (tmp_path / "x").rglob("*.lua"):
        assert chunk.read_bytes()[:3] == b"\x1bLJ", chunk
    run = run_packaged(exe)
    assert run.stdout.replace("\t", " ").splitlines() == OUTPUT
    # Errors name the chunk as they do for the source.
    assert (exe.parent / "error.txt").read_bytes().decode("gbk").startswith('[string "broken"]:4: ')


@pytest.mark.parametrize("mode", ["debug", "packaged"])
def test_file_loaders_take_32bit_bytecode(tmp_path, mode):
    hero = (FIXTURES / "debug" / "game" / "hero.lua").read_bytes()
    game = write_game(tmp_path / "game", {
        "main.lua": (
            'for _, load in ipairs({function(f) dofile(f) end, function(f) loadfile(f)() end,\n'
            '                       function(f) 执行脚本文件(f) end}) do\n'
            '  角色 = nil\n'
            '  load("hero.luac")\n'
            '  print(角色.名字)\n'
            'end\n'),
        "hero.luac": hero,
    })
    run, lines, report = run_in_mode(tmp_path, mode, game, [])
    assert run.returncode == 0, report
    assert lines == ["小明"] * 3
