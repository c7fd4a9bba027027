"""The script utility library in a real game: configuration files, files and
directories, running further scripts, particle files and the program's own
paths, in debug mode and packaged."""
import os

from vxgame import gbk, run_debug, run_packaged, vxtool, write_game

END = "被调试VX程序运行完毕"

MAIN = r'''
local function show(...) print(...) end

-- configuration: an existing file edited in place, a new one created
写配置项("设置.ini", "窗口", "宽度", "1024")
写配置项("设置.ini", "新节", "键", "值")
show(读配置项("设置.INI", "窗口", "宽度", "800"), 读配置项("设置.ini", "窗口", "高度", "600"),
     读配置项("设置.ini", "声音", "音量"), 读配置项("设置.ini", "声音", "无"))
写配置项("存档\\新.ini", "s", "k", "v")
show(读配置项("存档\\新.ini", "S", "K"))

-- directory walks: a separator lists the folder, no separator lists names that start with it
show(table.concat(遍历目录("存档\\"), ","))
show(table.concat(遍历目录("存档/"), ","))
show(#遍历目录("存档"), table.concat(遍历目录("存"), ","))

-- files
show(复制文件("存档\\一号.sav", "备份.sav"), 文件是否存在("备份.sav"), 删除文件("备份.sav"),
     文件是否存在("备份.sav"), 文件是否存在("存档"), 复制文件("无.sav", "x.sav"))
写出文本("输出.txt", "你好\r\n")

-- scripts: what they define stays, their errors are dropped
执行脚本文件("脚本\\模块.lua")
执行脚本文件("坏.lua")
执行脚本文本("x = = 1")
执行脚本文本("文本值 = 模块值 .. '!'")
show(模块值, 文本值)

-- particle file written by vxtool
show(读入粒子文件("效果\\火焰.lzp"), 读入粒子文件("无.lzp"))

-- the program
show(是否为调试版(), 取当前目录() == 期望目录, _G["取本程序文件名)"]())

-- small helpers
show(ARGB(255, 1, 2, 3), 右移(-1, 28), 左移(1, 33), 寻找文本("xabc", "ABC", 1, true), 取代码("A", 1), 字符(65))
延时(1)
'''

INI = "; 游戏设置\r\n\r\n[窗口]\r\n宽度 = 800\r\n标题=\"我的 游戏\"\r\n\r\n; 声音\r\n[声音]\r\n音量=80\r\n"


def make_game(folder):
    game = write_game(folder, {
        "main.lua": "期望目录 = '" + str(folder) + "'\n" + MAIN,
        "设置.ini": INI,
        "存档/一号.sav": b"1",
        "存档/二号.sav": b"2",
        "存档/Readme": b"r",
        "存档/子目录/深.sav": b"3",
        "存档说明.txt": b"n",
        "脚本/模块.lua": "模块值 = '模块'\n",
        "坏.lua": "x = = 1\n",
        "粒子.txt": "粒子数=100\r\n颜色=红\r\n",
    })
    (game / "效果").mkdir()
    vxtool("particle", "encrypt", game / "粒子.txt", "-o", game / "效果" / "火焰.lzp")
    return game


def test_utility_functions_in_debug_mode(tmp_path):
    game = make_game(tmp_path / "我的游戏")
    run = run_debug(game)
    assert run.returncode == 0
    assert run.editor == (
        "*  1024 600 80 nil \r\n"
        "*  v\r\n"
        "*  Readme,一号.sav,二号.sav,新.ini\r\n"
        "*  Readme,一号.sav,二号.sav,新.ini\r\n"
        "*  1 存档说明.txt\r\n"
        "*  true  true  true  false  true  false \r\n"
        "*  模块 模块!\r\n"
        "*  粒子数=100\r\n颜色=红\r\n nil \r\n"
        "*  true  true  vxengine\r\n"
        "*  -16580095 15 2 2 65 A\r\n" + END)
    assert not (game / "error.txt").exists()
    # Only the written line changed; comments, blank lines, quotes and CR LF stayed.
    assert (game / "设置.ini").read_bytes() == gbk(INI.replace("宽度 = 800", "宽度 = 1024") + "[新节]\r\n键=值\r\n")
    assert (game / "存档" / "新.ini").read_bytes() == b"[s]\r\nk=v\r\n"
    assert (game / "输出.txt").read_bytes() == gbk("你好\r\n")
    assert not (game / "备份.sav").exists()
    assert sorted(os.listdir(game / "存档")) == sorted(["一号.sav", "二号.sav", "Readme", "子目录", "新.ini"])


def test_file_names_that_are_not_gbk_round_trip(tmp_path):
    # Bytes that are no GBK character pass through unchanged: "\x81.lua" and
    # "\xFF.lua" are two files; a Latin-1 name listed by 遍历目录 opens again,
    # and so does a UTF-8 name with a character GBK lacks.
    game = write_game(tmp_path / "game", {"main.lua": r"""
执行脚本文件("\129.lua")
执行脚本文件("\255.lua")
for _, name in ipairs(遍历目录("名/")) do
  执行脚本文件("名/" .. name)
  local copy = "副本" .. name
  print(复制文件("名/" .. name, copy), 文件是否存在(copy))
end
"""})
    (game / "名").mkdir()
    for name, tag in ((b"\x81.lua", "81"), (b"\xff.lua", "FF"), (b"caf\xe9.lua", "latin1"),
                      ("한.lua".encode(), "hangul")):
        folder = game / "名" if tag in ("latin1", "hangul") else game
        with open(os.path.join(os.fsencode(folder), name), "w") as f:
            f.write(f'print("{tag}")\n')
    run = run_debug(game)
    assert run.returncode == 0, run.stderr
    lines = run.editor.split("\r\n")
    assert lines[:2] == ["*  81", "*  FF"]
    assert sorted(lines[2:6:2]) == ["*  hangul", "*  latin1"]
    assert lines[3] == lines[5] == "*  true  true "
    copies = sorted(n for n in os.listdir(os.fsencode(game)) if n.startswith("副本".encode()))
    assert copies == sorted(["副本".encode() + b"caf\xe9.lua", "副本".encode() + "한.lua".encode()])


def test_pipes_devices_and_huge_files_are_refused_before_reading(tmp_path):
    # A named pipe nobody writes to used to hang the engine, /dev/zero to be
    # read until memory ran out; a 1 GB file was read whole.
    game = write_game(tmp_path / "game", {"main.lua": r"""
print(读配置项("pipe", "s", "k", "d1"), 读配置项("/dev/zero", "s", "k", "d2"), 读配置项("huge.ini", "s", "k", "d3"))
写配置项("huge.ini", "s", "k", "v")
写配置项("pipe", "s", "k", "v")
print(C_图取宽(C_图创建L("pipe")), C_图取宽(C_图创建L("/dev/zero")), C_图取宽(C_图创建L("huge.png")))
执行脚本文件("pipe")
执行脚本文件("/dev/zero")
print(读入粒子文件("pipe"), 读入粒子文件("/dev/zero"), 复制文件("pipe", "copy"), 复制文件("/dev/zero", "copy"))
print("done")
"""})
    os.mkfifo(game / "pipe")
    for name in ("huge.ini", "huge.png"):
        with open(game / name, "wb") as f:
            f.truncate(1 << 30)
    run = run_debug(game, timeout=30)
    assert run.returncode == 0, run.stderr
    # the two INI writes fail and say so
    failed = "".join(f">>>[错误] 文件写入失败:{name}<<<\r\n" for name in ("huge.ini", "pipe"))
    assert run.editor == "*  d1 d2 d3\r\n" + failed + "*  0 0 0\r\n*  nil  nil  false  false \r\n*  done\r\n" + END
    assert (game / "huge.ini").stat().st_size == 1 << 30
    assert sorted(os.listdir(game)) == ["huge.ini", "huge.png", "main.lua", "pipe"]


def test_vxtool_particle_round_trip(tmp_path):
    text = gbk("粒子\r\n") + bytes(range(256))
    (tmp_path / "in.txt").write_bytes(text)
    vxtool("particle", "encrypt", tmp_path / "in.txt", "-o", tmp_path / "p.lzp")
    assert (tmp_path / "p.lzp").read_bytes() != text
    vxtool("particle", "decrypt", tmp_path / "p.lzp", "-o", tmp_path / "out.txt")
    assert (tmp_path / "out.txt").read_bytes() == text
    assert vxtool("particle", "decrypt", tmp_path / "p.lzp").stdout == text
    bad = vxtool("particle", "rot13", tmp_path / "in.txt", check=False)
    assert bad.returncode == 1 and b"encrypt or decrypt" in bad.stderr


def test_program_paths_when_packaged(tmp_path):
    game = write_game(tmp_path / "game", {
        "main.lua": 'print(是否为调试版(), 取当前目录(), _G["取本程序文件名)"](), 读配置项("c.ini", "s", "k"))\n',
        "c.ini": "[s]\r\nk=packaged\r\n",
    })
    dist = tmp_path / "发布"
    vxtool("bundle", game, "-o", dist / "我的游戏")
    run = run_packaged(dist / "我的游戏")
    assert run.returncode == 0
    assert run.stdout == "false\t" + str(dist) + "/\t我的游戏\tpackaged\n"


BLANK_TEXTURE_MAIN = r'''
C_引擎_创建("空白纹理", 60, 64, 48, true, true, true, "", false)
local ffi = require("ffi")
ffi.cdef[[
void glGetTexLevelParameteriv(unsigned target, int level, unsigned pname, int* params);
void glGetTexImage(unsigned target, int level, unsigned format, unsigned type, void* pixels);
void glBindTexture(unsigned target, unsigned texture);
]]
local GL_TEXTURE_2D = 0x0DE1
local function level(name)
  local v = ffi.new("int[1]")
  ffi.C.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, v)
  return v[0]
end
local function all_white(w, h)
  local pixels = ffi.new("uint8_t[?]", w * h * 4)
  ffi.C.glGetTexImage(GL_TEXTURE_2D, 0, 0x1908, 0x1401, pixels)  -- GL_RGBA, GL_UNSIGNED_BYTE
  for i = 0, w * h * 4 - 1 do if pixels[i] ~= 255 then return false end end
  return true
end

local a = 生成空白纹理(30, 20)
local b = 生成空白纹理(1, 1)
print(a > 0, b > 0, a ~= b)
ffi.C.glBindTexture(GL_TEXTURE_2D, a)
print(level(0x1000), level(0x1001), level(0x1003), all_white(30, 20))
print(生成空白纹理(0, 5), 生成空白纹理(5, -3), 生成空白纹理(), 生成空白纹理(100000, 100000))
os.exit(0)
'''


def test_blank_textures_are_opaque_white(tmp_path, display):
    game = write_game(tmp_path, {"main.lua": BLANK_TEXTURE_MAIN})
    run = run_debug(game)
    assert run.returncode == 0, run.stderr
    # Internal format 3: a 24-bit upload.
    assert run.editor == (
        "*  true  true  true \r\n"
        "*  30 20 3 true \r\n"
        "*  0 0 0 0\r\n")
