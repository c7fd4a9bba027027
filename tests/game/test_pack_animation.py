"""Animation packs written by vxtool, opened by loadvxpak and turned into
textures by loadpic in a real window."""
import struct

from pack_fixtures import GL_PRELUDE, bmp, png
from vxgame import run_debug, vxtool, write_game

END = "被调试VX程序运行完毕"


def make_pack(folder, password="密码"):
    images = folder / "frames"
    images.mkdir(parents=True)
    (images / "1.bmp").write_bytes(bmp(4, 3, (255, 0, 0)))
    (images / "2.png").write_bytes(png(2, 2, (0, 255, 0)))
    (images / "3.bmp").write_bytes(bmp(5, 1, (0, 0, 255)))
    (folder / "values.txt").write_text("12 -7\n0 1\n100 200\n")
    args = ["vxpak", images, "-o", folder / "动画.pak", "--values", folder / "values.txt"]
    vxtool(*args, *(["--password", password] if password else []))


def test_frames_become_textures_and_draw(tmp_path, display):
    make_pack(tmp_path)
    write_game(tmp_path, {"main.lua": GL_PRELUDE + """
C_引擎_创建("pack", 60, 64, 64, true, true, true, "", false)
print(select("#", loadvxpak("动画.pak", "错的")), select("#", loadvxpak("没有.pak", "密码")))
h, n, s, e, a, b = loadvxpak("动画.pak", "密码")
print(h, n, a[1], b[1], a[3], b[3])
frames = {}
for i = 1, n do
  frames[i] = loadpic(h, s[i], e[i], 0)
  print(i, frames[i] > 0, 纹理尺寸(frames[i]))
end
print("empty", loadpic(h, s[1], s[1], 0), loadpic(h + 5, s[1], e[1], 0))
function 屏幕逻辑() end
function 屏幕渲染()
  清屏()
  画满(frames[2], 64, 64)
  local green = 像素(32, 32)
  画满(frames[3], 64, 64)
  print("drawn", green, 像素(10, 50))
  结束()
end
"""})
    run = run_debug(tmp_path)
    assert run.returncode == 0
    lines = [line.split()[1:] for line in run.editor.split("\r\n")]
    assert lines[0] == ["0", "0"]
    assert lines[1] == ["1", "3", "12", "-7", "100", "200"]  # the failed open took no handle
    assert lines[2:5] == [["1", "true", "4x3"], ["2", "true", "2x2"], ["3", "true", "5x1"]]
    assert lines[5] == ["empty", "0", "0"]
    assert lines[6] == ["drawn", "0,255,0", "0,0,255"]
    assert run.editor.endswith(END)
    assert "动画.pak\npak包密码错误" in run.stderr.replace("\r", "")
    assert run.stderr.count("[错误]") == 1  # the missing pack shows nothing


def test_pack_without_password_opens_with_any(tmp_path, display):
    make_pack(tmp_path, password=None)
    write_game(tmp_path, {"main.lua": """
print(select("#", loadvxpak("动画.pak")), select("#", loadvxpak("动画.pak", "随便")))
"""})
    run = run_debug(tmp_path)
    assert run.editor == "*  6 6\r\n" + END


def test_many_packs_stay_readable_under_a_low_descriptor_limit(tmp_path, display):
    """A game opens far more packs than its descriptor limit allows files and
    still reads a frame of each, twice over: packs read long ago give their
    descriptor up and open their file again when read."""
    make_pack(tmp_path, password=None)
    pack = (tmp_path / "动画.pak").read_bytes()
    for i in range(1, 201):
        (tmp_path / f"包{i}.pak").write_bytes(pack)
    write_game(tmp_path, {"main.lua": """
local ffi = require("ffi")
ffi.cdef[[
struct vx_rlimit { uint64_t current, maximum; };  // long is 32-bit in game ffi
int getrlimit(int resource, struct vx_rlimit *limit);
int setrlimit(int resource, const struct vx_rlimit *limit);
int fcntl(int fd, int cmd, ...);
]]
local RLIMIT_NOFILE = 7
local function descriptors()
  local n = 0
  for fd = 0, 1023 do if ffi.C.fcntl(fd, 1) ~= -1 then n = n + 1 end end
  return n
end
C_引擎_创建("packs", 60, 64, 64, true, true, true, "", false)
local limit = ffi.new("struct vx_rlimit")
ffi.C.getrlimit(RLIMIT_NOFILE, limit)
limit.current = 64
print("limit", ffi.C.setrlimit(RLIMIT_NOFILE, limit), descriptors() < 40)
local packs, opened = {}, 0
for i = 1, 200 do
  local h, n, s, e = loadvxpak("包" .. i .. ".pak")
  if h then opened = opened + 1 end
  packs[i] = {h = h, s = s, e = e}
end
print("opened", opened, descriptors() <= 64)
local frames = 0
for pass = 1, 2 do
  for i = 1, 200 do
    local p = packs[i]
    if p.h and loadpic(p.h, p.s[pass], p.e[pass], 0) > 0 then frames = frames + 1 end
  end
end
local other = io.open("main.lua")
print("frames", frames, descriptors() <= 64, other ~= nil)
function 屏幕逻辑() end
function 屏幕渲染() os.exit(0) end
"""})
    run = run_debug(tmp_path)
    assert run.returncode == 0, run.stderr
    lines = [line.split()[1:] for line in run.editor.split("\r\n")[:-1]]
    assert lines[0] == ["limit", "0", "true"]
    assert lines[1] == ["opened", "200", "true"]
    assert lines[2] == ["frames", "400", "true", "true"]
    assert "无法打开pak文件" not in run.stderr


def run_length_tga(width: int, height: int, rgb: tuple) -> bytes:
    """A run-length TGA (type 10) at 24 bits of one colour: one run a row."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, width, height, 24, 0)
    return header + bytes((0x80 | (width - 1), rgb[2], rgb[1], rgb[0])) * height


def test_frames_are_named_by_the_formats_the_engine_reads(tmp_path, display):
    """A run-length TGA, which the engine loads, is listed and extracted by
    vxtool as a TGA; bytes of no image format stay .bin."""
    frames = tmp_path / "frames"
    frames.mkdir()
    (frames / "1.tga").write_bytes(run_length_tga(3, 2, (0, 0, 255)))
    (frames / "2.png").write_bytes(b"no image at all")
    (frames / "3.png").write_bytes(png(2, 2, (0, 255, 0)))
    vxtool("vxpak", frames, "-o", tmp_path / "动画.pak")
    listing = vxtool("list", tmp_path / "动画.pak").stdout.decode().splitlines()
    assert [line.split()[4] for line in listing[1:]] == ["tga", "bin", "png"]
    vxtool("extract", tmp_path / "动画.pak", "-o", tmp_path / "x")
    assert (tmp_path / "x" / "0001.tga").read_bytes() == (frames / "1.tga").read_bytes()
    assert sorted(p.name for p in (tmp_path / "x").iterdir()) == ["0001.tga", "0002.bin", "0003.png", "values.txt"]

    write_game(tmp_path, {"main.lua": GL_PRELUDE + """
C_引擎_创建("pack", 60, 64, 64, true, true, true, "", false)
h, n, s, e = loadvxpak("动画.pak")
tga = loadpic(h, s[1], e[1], 0)
print(n, tga > 0, 纹理尺寸(tga))
function 屏幕逻辑() end
function 屏幕渲染()
  清屏()
  画满(tga, 64, 64)
  print("drawn", 像素(32, 32))
  结束()
end
"""})
    run = run_debug(tmp_path)
    assert run.returncode == 0, run.stderr
    lines = [line.split()[1:] for line in run.editor.split("\r\n")[:-1]]
    assert lines == [["3", "true", "3x2"], ["drawn", "0,0,255"]]
