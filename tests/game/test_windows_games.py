"""Games packaged for Windows: `vxtool play` runs the game appended to a
Windows program (here a small PE image with a game appended, as the maker's
editor writes it) from that program's folder, and `vxtool convert` turns it
into a Linux build with a launcher and the program's icon."""
import ctypes
import os
import struct
import subprocess
import zlib
from pathlib import Path

from vxgame import RAW_GBK_OUTPUT, VXENGINE, VXTOOL, engine_image_size, gbk, vxtool, write_game
from windows_program import ico_file, icon_dib, pe_image, read_png

LIBRARY = {"Lib_Main_.lua": '库 = "库已加载"\n'}
GAME = {
    "main.lua": (
        'require("模块")\n'
        'local f = io.open("/proc/self/cmdline", "rb")\n'
        'local items = {}\n'
        'for item in f:read("*a"):gmatch("([^%z]*)%z") do items[#items + 1] = item end\n'
        'print(库, 模块值, 是否为调试版())\n'
        'print(取当前目录(), _G["取本程序文件名)"](), os.getenv("VX_GAME_FILE"))\n'
        'print(table.concat(items, "|"))\n'
        'print(io.open("资源\\\\说明.TXT"):read("*a"))\n'
        'os.exit(7)\n'
    ),
    "模块.lua": '模块值 = "模块"\n',
}
RED, BLUE = (255, 0, 0, 255), (0, 0, 255, 255)
ICON_ROWS = [[RED] * 16] * 8 + [[BLUE] * 16] * 8


def bundle_tail(tmp_path, game=GAME, libraries=(LIBRARY,)) -> bytes:
    """What the maker's editor appends to the engine: markers around the
    compressed bundle, taken from a game bundled by vxtool."""
    args = []
    for i, files in enumerate(libraries):
        args += ["--lib", write_game(tmp_path / "libs" / f"库{i}", files)]
    out = tmp_path / "bundled" / "game"
    vxtool("bundle", write_game(tmp_path / "source", game), "-o", out, "--no-assets", *args)
    data = out.read_bytes()
    return data[engine_image_size(data):]


def windows_game(folder: Path, tail: bytes, icon_rows=None, name="游戏.exe", product_name=None) -> Path:
    """A Windows game folder: the program with the game appended, and a data file."""
    write_game(folder, {"资源/说明.txt": "说明文字"})
    exe = folder / name
    exe.write_bytes(pe_image(icon_rows, product_name) + tail)
    return exe


def play(*args, cwd="/"):
    env = {**os.environ, **RAW_GBK_OUTPUT, "VX_NONINTERACTIVE": "1"}
    return subprocess.run([VXTOOL, "play", *map(str, args)], capture_output=True, cwd=cwd, env=env, timeout=60)


def expected_output(folder: Path, exe: Path, command_line: list) -> bytes:
    """What GAME prints (GBK), given the items of its command line as bytes."""
    return (gbk("库已加载\t模块\tfalse\n" f"{folder}/\t{exe.name}\tnil\n")
            + b"|".join(command_line) + gbk("\n说明文字\n"))


def test_play_runs_a_windows_game_from_its_folder_with_its_command_line(tmp_path):
    folder = tmp_path / "Windows 游戏"
    exe = windows_game(folder, bundle_tail(tmp_path))
    before = sorted(p.name for p in folder.rglob("*"))
    # Three items would select debug mode in a plain engine; a played file always runs its game.
    args = ["一", "two words", "3"]
    run = play(exe, *args)
    assert run.returncode == 7, run.stderr  # the game's exit code
    # The command line as on Windows: the program's path and the arguments, in GBK.
    assert run.stdout == expected_output(folder, exe, [gbk(item) for item in [str(exe), *args]])
    assert sorted(p.name for p in folder.rglob("*")) == before  # nothing unpacked or written


def test_play_takes_relative_paths_options_and_our_own_packaged_games(tmp_path):
    folder = tmp_path / "game"
    exe = windows_game(folder, bundle_tail(tmp_path), name="Game.EXE")
    run = play("--engine", VXENGINE, "--", Path("game") / "Game.EXE", cwd=tmp_path)
    assert run.returncode == 7, run.stderr
    assert run.stdout == expected_output(folder, exe, [gbk(str(exe))])

    native = folder / "native"
    native.write_bytes(Path(VXENGINE).read_bytes() + exe.read_bytes()[len(pe_image()):])
    run = play(native, "-x")
    assert run.returncode == 7, run.stderr
    assert run.stdout == expected_output(folder, native, [gbk(str(native)), b"-x"])


def test_files_without_a_game_give_one_line_and_status_2(tmp_path):
    text = tmp_path / "notes.txt"
    text.write_text("no game here")
    empty = tmp_path / "empty.exe"
    empty.write_bytes(b"")
    program = tmp_path / "program.exe"
    program.write_bytes(pe_image(ICON_ROWS))
    for path in (text, empty, program, Path(VXENGINE)):
        for command in (["play", path], ["convert", path, "-o", tmp_path / "out" / "x"]):
            run = vxtool(*command, check=False)
            assert run.returncode == 2, command
            assert run.stdout == b""
            assert run.stderr.decode() == f"vxtool {command[0]}: {path}: no game is appended to this file\n"
    assert not (tmp_path / "out").exists()


def archive(entries: dict) -> bytes:
    """An archive container: the entries' data, the index, the 30-byte trailer."""
    data, records = b"", []
    for name, body in entries.items():
        records.append(gbk(name) + b"|%d|%d" % (len(data), len(body)))
        data += body
    index = b"*".join(records)
    return data + index + (b"%d|%d|" % (len(data), len(index))).ljust(30, b"\0")


def block(payload: bytes, stored_size=None) -> bytes:
    size = len(payload) if stored_size is None else stored_size
    return bytes.fromhex("0D0F3E03") + struct.pack("<i", size) + zlib.compress(payload)


def test_damaged_appended_games_are_refused_with_the_reason(tmp_path):
    tail = bundle_tail(tmp_path)
    start, end, good = tail[:4], tail[-4:], tail[4:-4]
    flipped = bytearray(good)
    flipped[20] ^= 0xFF
    cases = {
        "cut short": (start + good[:len(good) // 2], "its end marker is missing (the file may be cut short)"),
        "not a block": (start + b"PK\3\4 not ours" + end, "it is not a compressed block"),
        "impossible size": (start + block(b"x", stored_size=0) + end,
                            "its compressed block records an impossible size"),
        "damaged stream": (start + bytes(flipped) + end, "its compressed data does not inflate"),
        "library without index": (start + block(b"junk|_|" + archive({"main": b""})) + end,
                                  "library piece 1 has no index"),
        "game without index": (start + block(b"no trailer") + end, "its game archive has no index"),
        "no main": (start + block(archive({"other": b"x"})) + end, "it holds no script named main"),
    }
    for name, (damaged_tail, reason) in cases.items():
        exe = windows_game(tmp_path / name, damaged_tail)
        for command in (["play", exe], ["convert", exe, "-o", tmp_path / name / "linux" / "game"]):
            run = vxtool(*command, check=False)
            assert run.returncode == 1, (name, command)
            assert run.stderr.decode() == (f"vxtool {command[0]}: {exe}: the game appended to this file is "
                                           f"damaged: {reason}\n"), name
        assert not (tmp_path / name / "linux").exists(), name


def test_convert_writes_a_linux_build_with_launcher_and_icon(tmp_path):
    folder = tmp_path / "win"
    exe = windows_game(folder, bundle_tail(tmp_path), icon_rows=ICON_ROWS)
    write_game(folder, {"bass.dll": b"MZ", "Setup.EXE": b"MZ", "存档/进度.sav": b"1"})
    out = tmp_path / "linux 版" / "游戏"
    run = vxtool("convert", exe, "-o", out)
    assert run.stdout.decode() == (
        f"wrote {out}\n"
        f"wrote {out}.png (16x16, the icon of 游戏.exe)\n"
        f"wrote {out}.desktop\n"
        "copied libvxwin32.so beside it (the Windows libraries for ffi)\n"
        f"copied 2 files of {folder} beside it\n")

    # The engine for this system (stripped, as `bundle` writes it) with
    # exactly the appended data of the .exe.
    data = out.read_bytes()
    bundled = (tmp_path / "bundled" / "game").read_bytes()
    assert data[:engine_image_size(data)] == bundled[:engine_image_size(bundled)]
    assert data[engine_image_size(data):] == exe.read_bytes()[len(pe_image(ICON_ROWS)):]
    assert os.access(out, os.X_OK)
    assert sorted(str(p.relative_to(out.parent)) for p in out.parent.rglob("*") if p.is_file()) == [
        "libvxwin32.so", "存档/进度.sav", "游戏", "游戏.desktop", "游戏.png", "资源/说明.txt"]
    # The compatibility library is stripped like the engine and still loads
    # with its Windows names.
    built = Path(VXENGINE).parent / "libvxwin32.so"
    copied = out.parent / "libvxwin32.so"
    assert copied.stat().st_size < built.stat().st_size
    assert hasattr(ctypes.CDLL(str(copied)), "GetTickCount")
    # Started directly, it gets the command line the system gives it.
    played = subprocess.run([out, "x"], capture_output=True, env={**os.environ, **RAW_GBK_OUTPUT, "VX_NONINTERACTIVE": "1"})
    assert played.returncode == 7
    assert played.stdout == expected_output(out.parent, out, [str(out).encode(), b"x"])

    width, height, rows = read_png((tmp_path / "linux 版" / "游戏.png").read_bytes())
    assert (width, height) == (16, 16)
    assert rows[0][0] == RED and rows[7][15] == RED and rows[8][0] == BLUE and rows[15][15] == BLUE

    assert (tmp_path / "linux 版" / "游戏.desktop").read_text() == (
        "[Desktop Entry]\nType=Application\nName=游戏\n"
        f'Exec="{out}"\nPath={out.parent}\nIcon={out}.png\nTerminal=false\nCategories=Game;\n')


def test_convert_takes_the_folders_icon_and_quotes_the_launcher(tmp_path):
    folder = tmp_path / "win"
    exe = windows_game(folder, bundle_tail(tmp_path), name="Star.exe")
    dib = icon_dib([[BLUE] * 8] * 8)
    write_game(folder, {"other.ico": ico_file(icon_dib([[RED] * 4] * 4), 4, 4), "STAR.ico": ico_file(dib, 8, 8)})
    out = tmp_path / 'a "$dollar" 100%' / "star"
    run = vxtool("convert", exe, "-o", out, "--no-assets")
    assert f"wrote {out}.png (8x8, the icon of STAR.ico)\n" in run.stdout.decode()
    assert sorted(p.name for p in out.parent.iterdir()) == ["libvxwin32.so", "star", "star.desktop", "star.png"]
    assert read_png(Path(f"{out}.png").read_bytes())[2][0][0] == BLUE
    desktop = Path(f"{out}.desktop").read_text()
    assert f'Exec="{tmp_path}/a \\\\"\\\\$dollar\\\\" 100%%/star"\n' in desktop

    # No icon at all, and an output that would replace the program.
    for ico in folder.glob("*.ico"):
        ico.unlink()
    run = vxtool("convert", exe, "-o", tmp_path / "plain" / "star", "--no-assets")
    assert "no icon: Star.exe has no icon resource and its folder no .ico file\n" in run.stdout.decode()
    assert "Icon=" not in (tmp_path / "plain" / "star.desktop").read_text()
    refused = vxtool("convert", exe, "-o", exe, check=False)
    assert refused.returncode == 1 and b"would replace" in refused.stderr
    assert exe.read_bytes().startswith(b"MZ")


def test_convert_never_writes_onto_its_input_or_through_links(tmp_path):
    folder = tmp_path / "win"
    exe = windows_game(folder, bundle_tail(tmp_path), icon_rows=ICON_ROWS)
    program = exe.read_bytes()
    # The game file named like one of the outputs: OUT.desktop, OUT.png.
    for ending in (".desktop", ".png"):
        named = folder / f"x{ending}"
        named.write_bytes(program)
        refused = vxtool("convert", named, "-o", folder / "x", check=False)
        assert refused.returncode == 1
        assert refused.stderr.decode() == f"vxtool convert: {named} would replace {named}\n"
        assert named.read_bytes() == program and not (folder / "x").exists()
        named.unlink()
    # Links at the outputs are replaced by the new files; what they named stays.
    out = tmp_path / "linux" / "game"
    out.parent.mkdir()
    kept = tmp_path / "kept.txt"
    kept.write_bytes(b"keep")
    for name in ("game", "game.png", "game.desktop"):
        (out.parent / name).symlink_to(kept)
    vxtool("convert", exe, "-o", out, "--no-assets")
    assert kept.read_bytes() == b"keep"
    for name in ("game", "game.png", "game.desktop"):
        assert not (out.parent / name).is_symlink(), name
    assert Path(f"{out}.png").read_bytes().startswith(b"\x89PNG")


def test_play_and_convert_explain_themselves():
    for command in ("play", "convert"):
        run = vxtool(command, "--help")
        assert run.returncode == 0 and run.stdout.decode().startswith(f"usage: vxtool {command} ")
    listing = vxtool("--help").stdout.decode()
    assert "  play " in listing and "  convert " in listing
    # Options after FILE belong to the game, so --help there is the game's.
    assert b"no game is appended" in vxtool("play", VXENGINE, "--help", check=False).stderr


WINDOWS_NAMES_GAME = {
    "main.lua": (
        'local ffi = require("ffi")\n'
        'ffi.cdef[[unsigned long GetModuleFileNameA(void* module, char* buffer, unsigned long size);\n'
        'const char* GetCommandLineA(void);]]\n'
        'local kernel32 = ffi.load("kernel32.dll")\n'
        'local buffer = ffi.new("char[520]")\n'
        'local n = kernel32.GetModuleFileNameA(nil, buffer, 520)\n'
        'print(ffi.string(buffer, n))\n'
        'print(ffi.string(kernel32.GetCommandLineA()))\n'
        'os.exit(0)\n'
    ),
}


def test_play_tells_the_game_its_own_file_and_its_chinese_arguments(tmp_path):
    # GetModuleFileNameA(NULL) names the played program, as 取本程序文件名
    # does, and GetCommandLineA gives the arguments in GBK.
    folder = tmp_path / "游戏"
    exe = windows_game(folder, bundle_tail(tmp_path, game=WINDOWS_NAMES_GAME))
    run = play(exe, "-window", "参数 二")
    assert run.returncode == 0, run.stderr
    program = f'"{exe}"' if " " in str(exe) else str(exe)
    assert run.stdout == gbk(f'{exe}\n{program} -window "参数 二"\n'), run.stdout.decode("gbk", "replace")


def launcher_name(desktop: Path) -> str:
    return next(line[5:] for line in desktop.read_text().splitlines() if line.startswith("Name="))


def test_the_launcher_is_named_after_the_games_title(tmp_path):
    # The window caption of the main script, else the product name of the
    # program's version resource, else the file name.
    captioned = {"main.lua": 'C_引擎_创建("星星 冒险", 60, 64, 64, true, true, true, "", false)\nos.exit(0)\n'}
    cases = [(captioned, "产品名", "星星 冒险"), (GAME, "产品名 Pro", "产品名 Pro"), (GAME, None, "游戏")]
    for i, (game, product, title) in enumerate(cases):
        exe = windows_game(tmp_path / f"win{i}", bundle_tail(tmp_path / f"b{i}", game=game), product_name=product)
        out = tmp_path / f"linux{i}" / "game"
        vxtool("convert", exe, "-o", out, "--no-assets")
        assert launcher_name(Path(f"{out}.desktop")) == title, (i, title)


def test_convert_writes_a_debian_package(tmp_path):
    exe = windows_game(tmp_path / "win", bundle_tail(tmp_path), product_name="星星收集")
    write_game(tmp_path / "win", {"游戏.ico": ico_file(icon_dib(ICON_ROWS), 16, 16)})
    out = tmp_path / "linux" / "xingxing"
    run = vxtool("convert", exe, "-o", out, "--deb")
    deb = Path(f"{out}.deb")
    assert f"wrote {deb} (package xingxing)\n" in run.stdout.decode()
    fields = {name: subprocess.run(["dpkg-deb", "-f", deb, name], capture_output=True, text=True).stdout.strip()
              for name in ("Package", "Version", "Architecture", "Depends", "Description")}
    assert fields["Package"] == "xingxing" and fields["Version"] == "1.0"
    assert "libsdl2-2.0-0" in fields["Depends"] and "libc6" in fields["Depends"]
    assert fields["Description"].startswith("星星收集")
    root = tmp_path / "root"
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    files = sorted(str(p.relative_to(root)) for p in root.rglob("*") if p.is_file())
    assert files == ["usr/share/applications/xingxing.desktop", "usr/share/games/xingxing/libvxwin32.so",
                     "usr/share/games/xingxing/xingxing", "usr/share/games/xingxing/xingxing.png",
                     "usr/share/games/xingxing/游戏.ico", "usr/share/games/xingxing/资源/说明.txt",
                     "usr/share/pixmaps/xingxing.png"]
    assert (root / "usr/share/applications/xingxing.desktop").read_text() == (
        "[Desktop Entry]\nType=Application\nName=星星收集\n"
        'Exec="/usr/share/games/xingxing/xingxing"\nPath=/usr/share/games/xingxing\n'
        "Icon=/usr/share/pixmaps/xingxing.png\nTerminal=false\nCategories=Game;\n")
    # The installed game runs from its folder.
    installed = root / "usr/share/games/xingxing/xingxing"
    assert os.access(installed, os.X_OK)
    played = subprocess.run([installed], capture_output=True, env={**os.environ, **RAW_GBK_OUTPUT, "VX_NONINTERACTIVE": "1"})
    assert played.returncode == 7, played.stderr
