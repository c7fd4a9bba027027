"""Packaged mode: games written by `vxtool bundle` and run from the copy of
the engine they are appended to."""
import os
import struct
import subprocess
from pathlib import Path

from vxgame import VXENGINE, b64, engine_image_size, run_packaged, vxtool, write_game

LIB1 = {
    "Lib_Main_.lua": 'Libdofile("形状")\n库一 = "L1:" .. 形状名\n',
    "形状.lua": '形状名 = "方块"\n',
}
LIB2 = {
    "Lib_Main_.lua": '库二 = "L2:" .. 库一\n',
    "工具.lua": '工具计数 = (工具计数 or 0) + 1\n',
}
GAME = {
    "main.lua": (
        'local m = require("模块")\n'
        'print(库一, 库二, 模块值, m)\n'
        'Libdofile("工具") Libdofile("工具")\n'
        'print("tool", 工具计数)\n'
        'print("ffi", type(require("ffi").cdef))\n'
        'require("不存在")\n'
        'require("sub.inner")\n'
        'print("inner", 内部)\n'
        'print("done")\n'
    ),
    "模块.lua": '模块值 = 7\nreturn "ignored"\n',
    "sub/inner.lua": '内部 = "yes"\n',
    "data.txt": "asset",
}


def bundle(tmp_path, game_files, libs=(), name="game"):
    libs_dir = tmp_path / "libs"
    args = []
    for i, files in enumerate(libs):
        lib = write_game(libs_dir / f"{i + 1}库", files)
        args += ["--lib", lib]
    game = write_game(tmp_path / "src", game_files)
    out = tmp_path / "dist" / name
    vxtool("bundle", game, "-o", out, *args)
    return out


def test_libraries_in_order_require_and_libdofile(tmp_path):
    exe = bundle(tmp_path, GAME, libs=(LIB1, LIB2))
    assert (exe.parent / "data.txt").read_text() == "asset"  # assets are copied beside the game
    run = run_packaged(exe)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == [
        "L1:方块\tL2:L1:方块\t7\tnil",
        "tool\t2",
        "ffi\tfunction",
        "inner\tyes",
        "done",
    ]
    assert not (exe.parent / "error.txt").exists()


def test_packaged_game_runs_from_its_own_folder(tmp_path):
    exe = bundle(tmp_path, {"main.lua": 'local f = io.open("data.txt") print(f:read("*a"))', "data.txt": "here"})
    run = subprocess.run([str(exe)], cwd="/", capture_output=True, env=dict(os.environ, VX_NONINTERACTIVE="1"))
    assert run.stdout == b"here\n"


def test_error_in_lib_main_is_reported_after_main(tmp_path):
    lib = {"Lib_Main_.lua": 'error("库坏了")\n'}
    exe = bundle(tmp_path, {"main.lua": 'print("main ran")'}, libs=(lib,))
    run = run_packaged(exe)
    assert run.returncode == 1
    assert run.stdout == "main ran\n"
    report = (exe.parent / "error.txt").read_bytes().decode("gbk")
    assert report == '[string "支持库名称 :[1库]  类文件:Lib_Main_"]:1: 库坏了\r\n'
    assert "发现错误:" in run.stderr


def test_error_in_main_writes_error_txt_once(tmp_path):
    exe = bundle(tmp_path, {"main.lua": 'print("before")\nlocal t = nil\nprint(t.x)\nprint("after")\n'})
    run = run_packaged(exe)
    assert run.returncode == 1
    assert run.stdout == "before\n"
    assert (exe.parent / "error.txt").read_bytes().decode("gbk") == \
        '[string "main"]:3: attempt to index local \'t\' (为空值)\r\n'
    assert run.stderr.count("发现错误") == 1


def test_bytecode_scripts_are_stored_as_they_are(tmp_path):
    src = tmp_path / "code.lua"
    src.write_text('print("from bytecode")\n')
    bytecode = tmp_path / "code.luac"
    vxtool("compile", src, "-o", bytecode)
    exe = bundle(tmp_path, {"main.lua": bytecode.read_bytes()})
    assert run_packaged(exe).stdout == "from bytecode\n"


def test_no_bundle_and_damaged_bundles(tmp_path):
    plain = tmp_path / "plain"
    plain.write_bytes(Path(VXENGINE).read_bytes())
    plain.chmod(0o755)
    run = run_packaged(plain)
    assert run.returncode == 0 and "未发现可执行代码!" in run.stderr

    exe = bundle(tmp_path, {"main.lua": 'print("ok")'})
    data = exe.read_bytes()
    engine_size = engine_image_size(data)
    for name, damaged in {
        "no end marker": data[:-4],
        "flipped stream byte": data[:engine_size + 20] + bytes([data[engine_size + 20] ^ 0xFF]) + data[engine_size + 21:],
        "truncated block": data[:engine_size + 12],
    }.items():
        broken = tmp_path / "broken"
        broken.write_bytes(damaged)
        broken.chmod(0o755)
        run = run_packaged(broken)
        assert run.returncode == 0, name
        assert run.stdout == "", name  # an empty bundle runs an empty main
        assert "发现错误" not in run.stderr, name


def test_engine_binary_does_not_hold_the_encrypted_start_marker(tmp_path):
    exe = bundle(tmp_path, {"main.lua": ""})
    data = exe.read_bytes()
    engine = data[:engine_image_size(data)]
    marker = data[len(engine):len(engine) + 4]
    assert marker not in engine
    assert marker not in Path(VXENGINE).read_bytes()  # nor in the engine as built
    assert data.find(marker) == len(engine)


def test_list_and_extract_round_trip(tmp_path):
    exe = bundle(tmp_path, GAME, libs=(LIB1,))
    listing = vxtool("list", exe).stdout.decode()
    assert "library 1库" in listing and "game: 3 entries" in listing and "sub.inner" in listing
    out = tmp_path / "out"
    vxtool("extract", exe, "-o", out)
    assert (out / "game" / "模块.lua").read_bytes() == GAME["模块.lua"].encode("gbk")
    assert (out / "lib1-1库" / "形状.lua").read_bytes() == LIB1["形状.lua"].encode("gbk")


def test_bundle_refuses_a_game_without_main_and_a_piece_with_the_separator(tmp_path):
    game = write_game(tmp_path / "nomain", {"other.lua": ""})
    r = vxtool("bundle", game, "-o", tmp_path / "x", check=False)
    assert r.returncode == 1 and b"main.lua" in r.stderr
    game = write_game(tmp_path / "sep", {"main.lua": "", "a|_|b.lua": ""})
    r = vxtool("bundle", game, "-o", tmp_path / "y", check=False)
    assert r.returncode == 1 and b"|" in r.stderr


def rc4_keystream(key: bytes, n: int) -> bytes:
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    out, i, j = [], 0, 0
    for _ in range(n):
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(s[(s[i] + s[j]) % 256])
    return bytes(out)


def test_scripts_whose_encryption_holds_the_separator_are_padded(tmp_path):
    # A comment whose bytes encrypt to "|_|" under the game key at offset 4.
    ks = rc4_keystream(b"qZ_ro_TK", 7)
    comment = bytes(k ^ c for k, c in zip(ks[4:7], b"|_|"))
    assert b"]" not in comment
    source = b"--[[" + comment + b"]]\nprint('padded')\nerror('line three')\n"
    exe = bundle(tmp_path, {"main.lua": source})
    run = run_packaged(exe)
    assert run.stdout == "padded\n"
    assert (exe.parent / "error.txt").read_bytes() == b'[string "main"]:3: line three\r\n'


def test_bundle_starts_where_the_engine_image_ends(tmp_path):
    # The engine looks for the bundle from the end of its own ELF image on;
    # a game appended behind extra bytes is found as well.
    exe = bundle(tmp_path, {"main.lua": 'print("found")'})
    data = exe.read_bytes()
    engine = data[:engine_image_size(data)]
    shifted = tmp_path / "shifted"
    shifted.write_bytes(engine + b"\0padding\0" * 100 + data[len(engine):])
    shifted.chmod(0o755)
    assert run_packaged(shifted).stdout == "found\n"
    assert run_packaged(exe).stdout == "found\n"


def test_a_packaged_game_runs_its_game_whatever_its_arguments(tmp_path):
    # Three items would select debug mode in the bare engine, which deletes
    # the library file its second item names; a game must never do that.
    exe = bundle(tmp_path, {"main.lua": 'print("game", 是否为调试版())'})
    victim = tmp_path / "victim"
    victim.write_text("x")
    for args in (["1", b64(str(victim)), "x"], ['a" "b" "c']):
        run = run_packaged(exe, args)
        assert run.returncode == 0, args
        assert run.stdout == "game\tfalse\n", args
        assert victim.read_text() == "x", args


def test_require_from_a_frame_function_loads_the_module(tmp_path, display):
    exe = bundle(tmp_path, {
        "main.lua": (
            'C_引擎_创建("帧", 30, 64, 64, true, true, true, "", false)\n'
            'function 屏幕逻辑()\n'
            '  require("帧模块")\n'
            '  print("frame", 帧模块值)\n'
            '  os.exit(0)\n'
            'end\n'
            'function 屏幕渲染() end\n'
        ),
        "帧模块.lua": '帧模块值 = "loaded"\n',
    })
    run = run_packaged(exe)
    assert run.returncode == 0, run.stderr
    assert run.stdout == "frame\tloaded\n"
