"""Lua's own file functions take the paths games written on Windows use:
"\\" separators, any letter case, GBK names. They reach the same files as
the engine's own file functions, and error messages and chunk names keep the
name the script gave."""
import os

from vxgame import run_debug, write_game

END = "被调试VX程序运行完毕"

MAIN = r'''
local function show(label, ...)
  local values = {}
  for i = 1, select("#", ...) do values[i] = tostring((select(i, ...))) end
  print(label .. "=" .. table.concat(values, "|"))
end

-- reading: io.open, io.lines, io.input
local f = io.open("DATA\\Hero.TXT")
show("open", f:read("*l")) f:close()
show("open gbk", io.open("存档\\进度.SAV", "rb"):read("*a"))
local lines = {}
for line in io.lines("data\\HERO.txt") do lines[#lines + 1] = line end
show("lines", unpack(lines))
io.input("Data\\hero.TXT")
show("input", io.read("*l"))
io.input():close()
io.input(io.stdin)

-- writing: io.output and io.open into existing folders in another case, a new GBK name
io.output("DATA\\Written.txt") io.write("by io.output") io.close()
io.output(io.stdout)
local w = io.open("存档\\新存档.SAV", "w") w:write("新的") w:close()
show("engine sees", 文件是否存在("存档/新存档.SAV"), 文件是否存在("存档\\新存档.sav"))
写出文本("存档\\引擎写的.txt", "引擎")
show("engine wrote", io.open("存档\\引擎写的.TXT"):read("*a"))

-- chunks: dofile and loadfile, their chunk names and environments
show("dofile", dofile("Scripts\\Util.LUA"))
show("loadfile", loadfile("SCRIPTS\\util.lua")())
show("loadfile env", loadfile("Scripts\\Env.lua", "t", {x = "from env"})())
show("loadfile mode", loadfile("Scripts\\Util.lua", "b"))
show("dofile error", pcall(dofile, "Scripts\\Bad.LUA"))
show("syntax error", loadfile("Scripts\\Broken.lua"))

-- renaming and removing
show("rename", os.rename("存档\\进度.SAV", "存档\\备份.Sav"))
show("remove", os.remove("DATA\\written.TXT"))

-- failures name the file as the script did
show("open missing", io.open("Data\\None.txt"))
show("lines missing", pcall(function() io.lines("Data\\None.txt") end))
show("input missing", pcall(function() io.input("Data\\None.txt") end))
show("output bad folder", pcall(function() io.output("NoFolder\\x.txt") end))
show("loadfile missing", loadfile("Scripts\\None.lua"))
show("dofile missing", pcall(dofile, "Scripts\\None.lua"))
show("remove missing", os.remove("存档\\无.sav"))
show("rename missing", os.rename("存档\\无.sav", "存档\\有.sav"))

-- require in debug mode searches with the same paths
require("Scripts.Module")
show("require", 模块值)
show("require error", pcall(require, "Scripts.Bad"))
show("require missing", (select(2, pcall(require, "无此模块")):match("no file '[^']*无此模块.lua'")))
'''

FILES = {
    "main.lua": MAIN,
    "data/hero.txt": "hello\nworld\n",
    "存档/进度.sav": "进度一",
    "scripts/util.lua": 'return "util", ...\n',
    "scripts/env.lua": "return x\n",
    "scripts/bad.lua": '\nerror("坏了")\n',
    "scripts/broken.lua": "x = = 1\n",
    "scripts/module.lua": '模块值 = "模块"\n',
}

EXPECTED = [
    "open=hello",
    "open gbk=进度一",
    "lines=hello|world",
    "input=hello",
    "engine sees=true|true",
    "engine wrote=引擎",
    "dofile=util",
    "loadfile=util",
    "loadfile env=from env",
    "loadfile mode=nil|attempt to load chunk with wrong mode",
    "dofile error=false|Scripts\\Bad.LUA:2: 坏了",
    "syntax error=nil|Scripts\\Broken.lua:1: unexpected symbol near '='",
    "rename=true",
    "remove=true",
    "open missing=nil|Data\\None.txt: No such file or directory|2",
    "lines missing=false|main.lua:42: bad argument #1 to 'lines' (Data\\None.txt: No such file or directory)",
    "input missing=false|main.lua:43: bad argument #1 to 'input' (Data\\None.txt: No such file or directory)",
    "output bad folder=false|main.lua:44: bad argument #1 to 'output' (NoFolder\\x.txt: No such file or directory)",
    "loadfile missing=nil|cannot open Scripts\\None.lua: No such file or directory",
    "dofile missing=false|cannot open Scripts\\None.lua: No such file or directory",
    "remove missing=nil|存档\\无.sav: No such file or directory|2",
    "rename missing=nil|存档\\无.sav: No such file or directory|2",
    "require=模块",
    "require error=false|./Scripts/Bad.lua:2: 坏了",
    "require missing=no file './无此模块.lua'",
]


def shown_lines(editor: str) -> list:
    assert editor.endswith(END), editor
    return [line.removeprefix("*  ") for line in editor[:-len(END)].split("\r\n") if line]


def test_lua_file_functions_take_windows_paths(tmp_path):
    game = write_game(tmp_path / "游戏", FILES)
    run = run_debug(game)
    assert run.returncode == 0
    assert shown_lines(run.editor) == EXPECTED
    assert not (game / "error.txt").exists()
    # New files went into the existing folders, under the names as written.
    assert sorted(os.listdir(game / "存档")) == ["备份.Sav", "引擎写的.txt", "新存档.SAV"]
    assert (game / "存档" / "备份.Sav").read_bytes() == "进度一".encode("gbk")
    assert (game / "存档" / "新存档.SAV").read_bytes() == "新的".encode("gbk")
    assert sorted(os.listdir(game / "data")) == ["hero.txt"]  # Written.txt was removed again
