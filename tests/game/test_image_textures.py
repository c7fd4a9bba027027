"""Textures, images and screen captures in a real window under Xvfb."""
import shutil
import struct
from pathlib import Path

from vxgame import VXENGINE, run_debug, run_packaged, vxtool, write_game

FIXTURES = Path(__file__).resolve().parent.parent / "fixtures" / "images"

# The colours of the 4 x 3 fixtures, row by row, as (red, green, blue, alpha).
OPAQUE = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0), (128, 128, 128),
          (255, 255, 0), (0, 255, 255), (255, 0, 255), (64, 32, 16), (200, 100, 50), (10, 20, 30)]
ALPHA = [c + (255,) for c in OPAQUE]
ALPHA[0] = (255, 0, 0, 128)
ALPHA[11] = (0, 0, 0, 0)

GL_HELPERS = """
local ffi = require("ffi")
ffi.cdef[[
void glBindTexture(unsigned target, unsigned texture);
void glBegin(unsigned mode);
void glEnd(void);
void glTexCoord2f(float s, float t);
void glVertex2f(float x, float y);
void glGetTexParameteriv(unsigned target, unsigned name, int* value);
void glGetIntegerv(unsigned name, int* value);
]]
gl = ffi.C
function 画(t, x, y, w, h)  -- texture row 0 is the image's bottom row
  gl.glBindTexture(0x0DE1, t)
  gl.glBegin(7)
  gl.glTexCoord2f(0, 1) gl.glVertex2f(x, y)
  gl.glTexCoord2f(1, 1) gl.glVertex2f(x + w, y)
  gl.glTexCoord2f(1, 0) gl.glVertex2f(x + w, y + h)
  gl.glTexCoord2f(0, 0) gl.glVertex2f(x, y + h)
  gl.glEnd()
end
function 整数(name)
  local v = ffi.new("int[1]")
  gl.glGetIntegerv(name, v)
  return v[0]
end
"""


def copy_fixtures(folder, *names):
    for name in names:
        shutil.copy(FIXTURES / name, folder / name)


def read_bmp(path):
    """(width, height, pixel(x, y) -> (r, g, b)) of a 24-bit bottom-up BMP, y from the top."""
    data = path.read_bytes()
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) & ~3

    def pixel(x, y):
        at = 54 + (height - 1 - y) * stride + 3 * x
        b, g, r = data[at:at + 3]
        return (r, g, b)
    return width, height, pixel


def bmp32(pixels):
    """A one-row 32-bit BMP of (r, g, b, a) pixels."""
    rows = b"".join(bytes((b, g, r, a)) for r, g, b, a in pixels)
    header = struct.pack("<2sIII", b"BM", 54 + len(rows), 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, len(pixels), 1, 1, 32, 0, len(rows), 0, 0, 0, 0)
    return header + rows


def test_formats_filters_and_pass_throughs(display, tmp_path):
    copy_fixtures(tmp_path, "png_rgba.png", "jpeg.jpg", "gif_transparent.gif", "bmp4.bmp", "bmp24.bmp",
                  "tga32.tga", "ico32.ico")
    (tmp_path / "short.tga").write_bytes((FIXTURES / "tga32.tga").read_bytes()[:-1])
    main = GL_HELPERS + """
C_引擎_创建("formats", 60, 64, 64, true, true, true, "", false)
local function info(t)
  if t == 0 then return "0" end
  gl.glBindTexture(0x0DE1, t)
  local alpha = glGetTexLevelParameteriv(0x805F) > 0 and "alpha" or "opaque"
  return glGetTexLevelParameteriv(0x1003) .. " " .. alpha .. " " ..
         glGetTexLevelParameteriv(0x1000) .. "x" .. glGetTexLevelParameteriv(0x1001)
end
for _, name in ipairs({"png_rgba.png", "jpeg.jpg", "gif_transparent.gif", "bmp4.bmp", "tga32.tga",
                       "ico32.ico", "short.tga", "无此图.png"}) do
  print(name, info(loadimg(name, 0)))
end
print("image png", info(C_图保存W(C_图创建L("png_rgba.png", false))))
print("image jpeg", info(C_图保存W(C_图创建L("jpeg.jpg", false))))
print("image none", C_图保存W(C_图创建L("无此图.png", false)))

local bytes = io.open("png_rgba.png", "rb"):read("*a")
local buffer = ffi.new("uint8_t[?]", #bytes)
ffi.copy(buffer, bytes, #bytes)
print("memory", info(loadimg_add(tonumber(ffi.cast("intptr_t", buffer)), #bytes, 0)))

local function filter(t)
  local v = ffi.new("int[1]")
  gl.glBindTexture(0x0DE1, t)
  gl.glGetTexParameteriv(0x0DE1, 0x2801, v)
  return v[0]
end
local nearest = loadimg("bmp24.bmp", 0)
print("alignment after bmp", 整数(0x0CF5))
loadimg("tga32.tga", 0)
print("alignment after tga", 整数(0x0CF5))
C_置纹理质量(0x2601)
local linear = loadimg("bmp24.bmp", 0)
print("filters", filter(nearest), filter(linear))
print("strings " .. tostring(glGetString(0x1F00) ~= "") .. " [" .. glGetString(0x1234) .. "]")
os.exit(0)
"""
    write_game(tmp_path, {"main.lua": main})
    run = run_debug(tmp_path)
    assert run.returncode == 0, run.stderr
    lines = [line.lstrip("* ").rstrip() for line in run.editor.split("\r\n")]
    load_line = main.split("\n").index('  print(name, info(loadimg(name, 0)))') + 1
    assert lines[:10] == [
        "png_rgba.png 4 alpha 4x3",  # a PNG with alpha arrives as BGRA
        "jpeg.jpg 3 opaque 4x3",     # a JPEG as BGR
        "gif_transparent.gif 4 alpha 4x3",
        "bmp4.bmp 3 opaque 4x3",     # a palette BMP as 24 bits
        "tga32.tga 4 alpha 4x3",
        "ico32.ico 4 alpha 4x3",
        "short.tga 0",
        ">>>[错误] 图片文件不存在:无此图.png<<<",
        f"调用位置: main.lua:{load_line}",  # the script line that asked for it
        "无此图.png 0",
    ]
    assert lines[10:] == [
        "image png 4 alpha 4x3",
        "image jpeg 3 opaque 4x3",
        "image none 0",
        "memory 4 alpha 4x3",
        "alignment after bmp 4",
        "alignment after tga 1",
        "filters 9728 9729",  # GL_LINEAR only for textures loaded afterwards
        "strings true []",
        "",
    ]


def test_drawn_textures_and_captures(display, tmp_path):
    copy_fixtures(tmp_path, "bmp24.bmp", "png_rgba.png")
    (tmp_path / "keyed.bmp").write_bytes(bmp32([(255, 0, 255, 255), (0, 255, 0, 255)]))
    main = GL_HELPERS + """
C_引擎_创建("draw", 60, 64, 64, true, true, true, "", false)
local colours = loadimg("bmp24.bmp", 0)
local keyed = loadimg("keyed.bmp", 0xFFFF00FF)  -- opaque magenta, as a 32-bit word
local translucent = C_图保存W(C_图创建L("png_rgba.png", false))
glColor4ubv(-1)
画(colours, 0, 0, 40, 30)
SwapBuffers()  -- presents: a capture now sees this
print(C_图取色(C_图创建J(false), 15, 5))
local frame = 0
function 屏幕逻辑() end
function 屏幕渲染()
  清屏(0xFF400000)  -- blue 0x40
  画(colours, 0, 0, 40, 30)
  画(keyed, 0, 40, 20, 10)
  画(translucent, 44, 44, 20, 15)
  frame = frame + 1
  if frame == 4 then  -- the presented frame is the previous one
    C_截图("full.bmp", 0, 0, 0, 0)
    C_截图("part.bmp", 10, 20, 3, 2)
    local h = C_图创建J(false)
    print(C_图取宽(h), C_图取高(h), C_图取色(h, 15, 5))
    C_图保存L(h, "screen.bmp")
    os.exit(0)
  end
end
"""
    write_game(tmp_path, {"main.lua": main})
    run = run_debug(tmp_path)
    assert run.returncode == 0, run.stderr
    assert run.editor == "*  -16711936\r\n*  64 64 -16711936\r\n"  # the green texel, 0xFF00FF00

    width, height, pixel = read_bmp(tmp_path / "full.bmp")
    assert (width, height) == (64, 64)
    background = (0, 0, 0x40)

    def expected(x, y):
        if x < 40 and y < 30:
            return OPAQUE[(y // 10) * 4 + x // 10], 0
        if x < 20 and 40 <= y < 50:
            return (background if x < 10 else (0, 255, 0)), 0  # the keyed texel is transparent
        if x >= 44 and 44 <= y < 59:
            r, g, b, a = ALPHA[((y - 44) // 5) * 4 + (x - 44) // 5]
            mix = tuple(round(c * a / 255 + d * (255 - a) / 255) for c, d in zip((r, g, b), background))
            return mix, (0 if a in (0, 255) else 2)
        return background, 0

    for y in range(64):
        for x in range(64):
            want, tolerance = expected(x, y)
            got = pixel(x, y)
            assert all(abs(a - b) <= tolerance for a, b in zip(want, got)), (x, y, want, got)

    # The 54-byte header exactly, and the file size.
    full = (tmp_path / "full.bmp").read_bytes()
    assert full[:54] == struct.pack("<2sIII", b"BM", 54 + 64 * 192, 0, 54) + struct.pack(
        "<IiiHHIIiiII", 40, 64, 64, 1, 24, 0, 64 * 192, 0, 0, 0, 0)
    assert len(full) == 54 + 64 * 192

    # Width 3: rows of 12 bytes; x and y are GL window coordinates (from the bottom).
    part = (tmp_path / "part.bmp").read_bytes()
    assert struct.unpack_from("<IiiHHII", part, 14) == (40, 3, 2, 1, 24, 0, 24)
    assert len(part) == 54 + 24
    for row in range(2):
        line = part[54 + 12 * row:54 + 12 * row + 12]
        assert line[9:] == b"\0\0\0"
        for x in range(3):
            b, g, r = line[3 * x:3 * x + 3]
            assert (r, g, b) == pixel(10 + x, 63 - (20 + row))

    # "C_图创建J" then "C_图保存L": the screen as a BMP, byte for byte the capture.
    assert (tmp_path / "screen.bmp").read_bytes() == full


def core_bmp(rows, pad=True):
    """A 24-bit BMP with the 12-byte core header (OS/2 1.x) of rows of (r, g, b), top row first.
    pad=False leaves off the padding of the last row stored (the top one)."""
    width = len(rows[0])
    padding = b"\0" * (-3 * width % 4)
    stored = [b"".join(bytes((b, g, r)) for r, g, b in row) + padding for row in reversed(rows)]
    if not pad:
        stored[-1] = stored[-1][:3 * width]
    data = b"".join(stored)
    header = struct.pack("<2sIII", b"BM", 26 + len(data), 0, 26)
    return header + struct.pack("<IHHHH", 12, width, len(rows), 1, 24) + data


def test_core_header_bitmaps_draw_their_pixels(display, tmp_path):
    # The bottom row's first red byte stands at offset 28, where a 40-byte header
    # has its bit count; the bytes after it, where it has its compression, are 0.
    rows = [[(255, 255, 0), (10, 20, 30)],
            [(24, 200, 100), (0, 0, 255)]]
    os2 = core_bmp(rows)
    assert os2[28] == 24 and os2[30:34] == b"\0\0\0\0"
    (tmp_path / "os2.bmp").write_bytes(os2)
    (tmp_path / "os2_32.bmp").write_bytes(core_bmp([rows[0], [(32, 60, 90), (0, 0, 7)]]))
    tiny = core_bmp([[(30, 140, 220)]], pad=False)  # a whole 1 x 1 image in 29 bytes
    assert len(tiny) == 29
    (tmp_path / "tiny.bmp").write_bytes(tiny)
    copy_fixtures(tmp_path, "bmp24_core.bmp")
    main = GL_HELPERS + """
C_引擎_创建("core", 60, 64, 64, true, true, true, "", false)
local os2 = loadimg("os2.bmp", 0)
local os2_32 = loadimg("os2_32.bmp", 0)
local tiny = loadimg("tiny.bmp", 0)
local fixture = loadimg("bmp24_core.bmp", 0)
print(tostring(os2 ~= 0 and os2_32 ~= 0 and tiny ~= 0 and fixture ~= 0))
glColor4ubv(-1)
local frame = 0
function 屏幕逻辑() end
function 屏幕渲染()
  清屏(0xFF400000)  -- blue 0x40
  画(os2, 0, 0, 20, 20)
  画(os2_32, 24, 0, 20, 20)
  画(tiny, 48, 0, 10, 10)
  画(fixture, 0, 24, 40, 30)
  frame = frame + 1
  if frame == 4 then
    C_截图("full.bmp", 0, 0, 0, 0)
    os.exit(0)
  end
end
"""
    write_game(tmp_path, {"main.lua": main})
    run = run_debug(tmp_path)
    assert run.returncode == 0, run.stderr
    assert run.editor == "*  true\r\n"  # every file gives a texture

    width, height, pixel = read_bmp(tmp_path / "full.bmp")
    assert (width, height) == (64, 64)
    background = (0, 0, 0x40)
    rows_32 = [rows[0], [(32, 60, 90), (0, 0, 7)]]

    def expected(x, y):
        if y < 20 and x < 20:
            return rows[y // 10][x // 10]
        if y < 20 and 24 <= x < 44:
            return rows_32[y // 10][(x - 24) // 10]
        if y < 10 and 48 <= x < 58:
            return (30, 140, 220)
        if 24 <= y < 54 and x < 40:
            return OPAQUE[((y - 24) // 10) * 4 + x // 10]  # the core-header fixture
        return background

    for y in range(64):
        for x in range(64):
            assert pixel(x, y) == expected(x, y), (x, y, expected(x, y), pixel(x, y))


def test_missing_image_in_packaged_mode_shows_a_box_per_call(display, tmp_path):
    game = write_game(tmp_path / "game", {"main.lua": """
C_引擎_创建("packaged", 60, 32, 32, true, true, true, "", false)
print(loadimg("无此图.png", 0), loadimg("无此图.png", 0))
os.exit(0)
"""})
    vxtool("bundle", game, "-o", tmp_path / "dist" / "game", "--engine", VXENGINE)
    run = run_packaged(tmp_path / "dist" / "game")
    assert run.returncode == 0
    assert run.stdout == "0\t0\n"
    assert run.stderr.count('[错误] 图片文件不存在:\r\n无此图.png\r\n调用位置: [string "main"]:3') == 2
