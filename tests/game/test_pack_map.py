"""Map files written by vxtool, loaded by the real engine: materials become
textures, layers come back as sprite tables, clearing deletes the textures."""
import os

from pack_fixtures import GL_PRELUDE, bmp, png
from vxgame import run_debug, vxtool, write_game

END = "被调试VX程序运行完毕"

LAYERS = """# three layers
layer
10 20 1 w
-5.5 0 2
layer
layer
1 2 5 wh
3 4 4 h
"""


def make_map(folder, name="地图.map", count=5, layers=LAYERS):
    materials = folder / ("materials-" + str(count))
    materials.mkdir(parents=True)
    for i in range(1, count + 1):  # material i is i pixels wide
        data = png(i, 2, (i * 40, 0, 0)) if i % 2 else bmp(i, 2, (0, i * 40, 0))
        (materials / f"{i:02}.{'png' if i % 2 else 'bmp'}").write_bytes(data)
    (folder / "layers.txt").write_text(layers)
    vxtool("map", materials, folder / "layers.txt", "-o", folder / name)


def test_map_of_five_images_and_three_layers(tmp_path, display):
    make_map(tmp_path)
    os.chmod(tmp_path / "地图.map", 0o444)  # the map functions only read
    write_game(tmp_path, {"main.lua": GL_PRELUDE + """
C_引擎_创建("map", 60, 32, 32, true, true, true, "", false)
print("layers", C_加载地图数据("地图.map"))
local textures = {}
for i = 1, 6 do
  textures[i] = 取地图纹理(i)
  if textures[i] > 0 then print("texture", i, 纹理尺寸(textures[i])) else print("texture", i, 0) end
end
for _, key in ipairs({1, "1", 2, 3}) do
  local layer = 读入层数据(key)
  local parts = {"layer", tostring(key), #layer}
  for _, s in ipairs(layer) do
    parts[#parts + 1] = table.concat({s.x, s.y, tostring(s.w), tostring(s.h), s.ui}, "/")
  end
  print(table.concat(parts, " "))
end
print("missing", select("#", 读入层数据(4)))
C_清理地图数据()
local alive = 0
for i = 1, 5 do alive = alive + gl.glIsTexture(textures[i]) end
print("after clear", alive, 取地图纹理(1), select("#", 读入层数据(1)))
C_清理地图数据()
"""})
    run = run_debug(tmp_path)
    # The game defines no frame functions: the first frame reports that and ends it.
    assert run.returncode == 1 and "游戏没有定义函数 屏幕逻辑" in run.editor
    lines = [line.split()[1:] for line in run.editor.split("\r\n")]
    assert lines[0] == ["layers", "3"]
    assert lines[1:7] == [["texture", str(i), f"{i}x2"] for i in range(1, 6)] + [["texture", "6", "0"]]
    assert lines[7] == ["layer", "1", "2", "10/20/true/false/1", "-5.5/0/false/false/2"]
    assert lines[8] == ["layer", "1", "2", "10/20/true/false/1", "-5.5/0/false/false/2"]
    assert lines[9] == ["layer", "2", "0"]
    assert lines[10] == ["layer", "3", "2", "1/2/true/true/5", "3/4/false/true/4"]
    # The missing layer is reported on a line of its own, then nil goes to the script.
    assert run.editor.split("\r\n")[11:15] == [
        "加载地图层错误！  层号->4", "*  missing 0", "加载地图层错误！  层号->1", "*  after clear 0 0 0"]
    assert run.editor.endswith(END)


def test_loading_a_second_map_replaces_the_first(tmp_path, display):
    make_map(tmp_path, "a.map", 5)
    make_map(tmp_path, "b.map", 2, "layers 7\nlayer\n")
    write_game(tmp_path, {"main.lua": GL_PRELUDE + """
C_引擎_创建("map", 60, 32, 32, true, true, true, "", false)
C_加载地图数据("a.map")
local old = {}
for i = 1, 5 do old[i] = 取地图纹理(i) end
print(C_加载地图数据("b.map"), 取地图纹理(2) > 0, 取地图纹理(3))
local alive = 0
for i = 1, 5 do alive = alive + gl.glIsTexture(old[i]) end
print(alive, #读入层数据(1), C_加载地图数据("none.map"), 取地图纹理(1))
"""})
    run = run_debug(tmp_path)
    lines = [line.split()[1:] for line in run.editor.split("\r\n")]
    assert lines[0] == ["7", "true", "0"]
    assert lines[1] == ["0", "0", "0", "0"]
