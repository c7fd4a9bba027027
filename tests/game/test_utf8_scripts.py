"""Scripts saved as UTF-8 run as their GBK twins do: converted to GBK when
loaded (debug mode, `vxtool run`) or when packed (`vxtool bundle`,
`libfile`); a character GBK lacks is named with file and line; a setting
forces one reading, and a name read in the wrong encoding gets a hint."""
from frame_dump import FRAME_DUMP_LUA, read_frame
from vxgame import run_debug, run_packaged, vxtool, write_game

W, H = 160, 120

GAME = FRAME_DUMP_LUA + f"""
C_引擎_创建("编码", 60, {W}, {H}, true, true, true, "", false)
local 字体 = C_纹理字创建("黑体", 24, true, 0)
local 帧数 = 0
local function 画标题(文字, 横, 纵)
  C_纹理字显示(字体, 横, 纵, 文字, -1)
end
function 屏幕逻辑() 帧数 = 帧数 + 1 end
function 屏幕渲染()
  clear_frame()
  画标题("中文标题", 10, 20)
  画标题(#"中文" .. "字节", 10, 60)
  if 帧数 == 3 then dump_frame("frame.rgba", {W}, {H}) os.exit(0) end
end
"""


def utf8_game(folder, files):
    """A game folder with the files saved as UTF-8."""
    folder.mkdir(parents=True, exist_ok=True)
    for name, text in files.items():
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(text.encode("utf-8"))
    return folder


def test_utf8_game_draws_as_its_gbk_twin_in_debug_and_packaged_mode(tmp_path, display):
    twin = write_game(tmp_path / "gbk", {"main.lua": GAME})
    assert run_debug(twin).returncode == 0
    expected = read_frame(twin / "frame.rgba")
    assert len(expected.inked()) > 200  # the Chinese text drew

    game = utf8_game(tmp_path / "utf8", {"main.lua": GAME})
    run = run_debug(game)
    assert run.returncode == 0, run.editor
    assert read_frame(game / "frame.rgba") == expected

    exe = tmp_path / "dist" / "game"
    vxtool("bundle", game, "-o", exe)
    assert run_packaged(exe).returncode == 0
    assert read_frame(exe.parent / "frame.rgba") == expected


def test_utf8_libraries_through_vxtool_run_and_libfile(tmp_path):
    lib = utf8_game(tmp_path / "工具库", {
        "Lib_Main_.lua": 'Libdofile("助手")\n库名 = "工具" .. 助手值\n',
        "助手.lua": '助手值 = "四二"\n',
    })
    game = utf8_game(tmp_path / "game", {"main.lua": 'print(库名, #库名)\n'})
    run = vxtool("run", game, "--lib", lib)
    assert run.stdout.decode().startswith("*  工具四二 8\r\n")  # 4 characters, 8 GBK bytes

    libfile = tmp_path / "lib.tmp"
    vxtool("libfile", "--lib", lib, "-o", libfile)
    debug = run_debug(game, library_file=str(libfile))
    assert debug.editor.startswith("*  工具四二 8\r\n")


def test_characters_gbk_lacks_keep_their_bytes_and_are_named_once(tmp_path):
    # A licence comment with (C), a key table with a Latin letter, an emoji in a text:
    # what GBK holds is converted, the rest keeps its UTF-8 bytes as on Windows.
    game = utf8_game(tmp_path / "game", {"main.lua": (
        "-- Copyright \u00a9 2024, \u00a0许可见文件尾\n"
        'local keys = {["\u00c7"] = 1}\n'
        'local s = "笑😀"\n'
        'print(#s, s:sub(1, 2), #next(keys))\n')})
    run = run_debug(game)
    assert run.returncode == 0 and run.editor.startswith("*  6 笑 2\r\n"), run.stderr + run.editor
    warnings = [line for line in run.stderr.splitlines() if "GBK 中没有" in line]
    assert warnings == ["vxengine: main.lua:1: UTF-8 脚本中的字符 U+00A9 在 GBK 中没有, 按原样 (UTF-8 字节) 保留"]
    bundle = vxtool("bundle", game, "-o", tmp_path / "dist" / "game")
    assert "main.lua:1: UTF-8 脚本中的字符 U+00A9" in bundle.stderr.decode()
    assert run_packaged(tmp_path / "dist" / "game").stdout.startswith("6\t")


def test_gbk_scripts_that_are_valid_utf8_stay_gbk(tmp_path):
    # 猫 and 毛 in GBK are "è" and "ë" in UTF-8; 两种 in GBK is two CJK characters in UTF-8.
    game = write_game(tmp_path / "game", {"main.lua": 'print("猫", #"猫")\nprint("毛")\nprint("两种")\n',
                                          "模块.lua": '名字 = "中文说明"\n'})
    run = run_debug(game)
    assert run.returncode == 0 and run.editor.startswith("*  猫 2\r\n*  毛\r\n*  两种\r\n"), run.editor


def test_packaged_games_read_their_script_files_as_they_are(tmp_path):
    # A packaged game was made on Windows: a script file it loads is GBK even
    # when its bytes are plainly UTF-8.
    game = write_game(tmp_path / "game", {"main.lua": 'print(#dofile("模块.lua"))\n'})
    exe = tmp_path / "dist" / "game"
    vxtool("bundle", game, "-o", exe, "--no-assets")
    (exe.parent / "模块.lua").write_bytes('return "中文说明"\n'.encode("utf-8"))
    assert run_packaged(exe).stdout.startswith("12")


def test_forced_gbk_reading_of_a_utf8_script_gets_a_hint(tmp_path):
    game = utf8_game(tmp_path / "game", {"main.lua": 'C_引擎_创建("x", 60, 64, 64, true, true, true, "", false)\n'})
    run = run_debug(game, env={"VX_SCRIPT_ENCODING": "gbk"})
    assert run.returncode == 1
    lines = (game / "error.txt").read_bytes().decode("gbk").split("\r\n")
    assert lines[0].startswith("main.lua:1: 尝试调用全局 'C_")
    assert lines[1] == ("提示: 名字 'C_引擎_创建' 像是 UTF-8 文本被当作 GBK 读入: "
                        "把脚本存为 GBK, 或设 VX_SCRIPT_ENCODING=utf8 按 UTF-8 读")

    tool = vxtool("run", game, "--encoding", "gbk", check=False)
    assert tool.returncode == 1 and "提示: 名字 'C_引擎_创建'" in tool.stdout.decode()
    assert vxtool("run", game, "--encoding", "latin1", check=False).returncode == 1


def test_forced_utf8_reading_of_a_gbk_script_names_the_line(tmp_path):
    game = write_game(tmp_path / "game", {"main.lua": 'x = 1\nprint("中文")\n'})
    run = run_debug(game, env={"VX_SCRIPT_ENCODING": "utf8"})
    assert run.returncode == 1
    assert (game / "error.txt").read_bytes().decode("gbk") == \
        "main.lua:2: 脚本不是有效的 UTF-8 文本 (VX_SCRIPT_ENCODING=utf8)\r\n"
    assert run_debug(game).editor.startswith("*  中文\r\n")  # read as GBK by default


def test_lua_file_functions_convert_utf8_scripts_too(tmp_path):
    # dofile, loadfile and require read their files through the engine as
    # main.lua does, so a UTF-8 module's names and texts are GBK as well.
    game = utf8_game(tmp_path / "game", {
        "main.lua": ('dofile("模块.lua")\n'
                     'loadfile("Sub\\\\二.LUA")()\n'
                     'require("三")\n'
                     'print(名字, #名字, 二, 三)\n'),
        "模块.lua": '名字 = "中文"\n',
        "sub/二.lua": '二 = "二号"\n',
        "三.lua": '三 = "三号"\n',
    })
    run = run_debug(game)
    assert run.returncode == 0, run.editor
    assert "中文 4 二号 三号" in run.editor
