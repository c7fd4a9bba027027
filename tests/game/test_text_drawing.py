"""Texture text and bitmap-font text drawn by the real engine in a window:
placement, colour, brushes, when a text is rendered again, widths."""
import re
import struct

import pytest

from frame_dump import FRAME_DUMP_LUA, read_frame
from vxgame import run_debug, write_game

W, H = 320, 240


def run_scene(tmp_path, body, frames=3):
    """Runs `body` (Lua, in 屏幕渲染, `frame` counts from 1) and returns the
    frame drawn in the last frame plus the editor output."""
    source = FRAME_DUMP_LUA + f"""
C_引擎_创建("text", 60, {W}, {H}, true, true, true, "", false)
local frame = 0
function 屏幕逻辑() end
function 屏幕渲染()
  frame = frame + 1
  clear_frame()
{body}
  if frame == {frames} then dump_frame("frame.rgba", {W}, {H}) os.exit(0) end
end
"""
    game = write_game(tmp_path / "game", {"main.lua": source})
    run = run_debug(game)
    assert run.returncode == 0, run.stderr
    return read_frame(game / "frame.rgba"), run.editor


def bmp24(pixels_rgb, width):
    """A bottom-up 24-bit BMP of one row-major list of (r, g, b)."""
    height = len(pixels_rgb) // width
    stride = (width * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for r, g, b in pixels_rgb[y * width:(y + 1) * width])
        rows += row + b"\0" * (stride - len(row))
    header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 0, 0, 0, 0)
    return header + info + rows


def test_chinese_text_draws_inside_its_bitmap_only(tmp_path, display):
    frame, editor = run_scene(tmp_path, """
  if frame == 1 then
    t = C_纹理字创建("黑体", 20, true, 0)
    probe = C_纹理字创建("黑体", 20, true, 0)
    tex = C_纹理字取纹理(probe, "中文ABC")
    print("size", bound_texture_size())
  end
  C_纹理字显示(t, 40, 50, "中文ABC", -1)
""")
    w, h = map(int, editor.split("size")[1].split()[:2])
    assert 60 < w < 120 and 20 <= h < 40
    inside = frame.inked(40, 50, 40 + w, 50 + h)
    assert len(inside) > 100
    assert len(frame.inked()) == len(inside), "nothing drawn outside the text's bitmap"
    assert all(len(set(frame.pixel(x, y))) == 1 for x, y in inside), "white text is grey levels only"
    assert max(frame.pixel(x, y)[0] for x, y in inside) == 255


def test_bitmaps_have_the_sizes_windows_gives_them(tmp_path, display):
    # Width: half the Windows font's line spacing per byte; height: one line.
    frame, editor = run_scene(tmp_path, """
  if frame == 1 then
    t = C_纹理字创建("黑体", 24, true, 0)
    for _, case in ipairs({{"黑体", 24}, {"宋体", 12}, {"Arial", 16}, {"微软雅黑", 24}}) do
      C_纹理字取纹理(C_纹理字创建(case[1], case[2], true, 0), "中文ABC")
      print("size", case[1], case[2], bound_texture_size())
    end
  end
  C_纹理字显示(t, 40, 50, "中文ABC", -1)
""")
    sizes = {(family, int(size)): (int(w), int(h))
             for family, size, w, h in re.findall(r"size (\S+) (\d+) (\d+) (\d+)", editor)}
    assert sizes == {("黑体", 24): (84, 24), ("宋体", 12): (42, 12), ("Arial", 16): (64, 18), ("微软雅黑", 24): (121, 34)}
    inside = frame.inked(40, 50, 40 + 84, 50 + 24)
    assert len(inside) > 200
    assert len(frame.inked()) == len(inside), "the glyphs sit inside the 84 x 24 bitmap"
    # Each Latin letter is drawn in its own half-em cell of the last 36 columns.
    for cell in range(3):
        assert frame.inked(40 + 48 + 12 * cell, 50, 40 + 60 + 12 * cell, 50 + 24), f"letter {cell + 1}"


def test_colour_value_tints_white_text_exactly(tmp_path, display):
    # Colour value bytes from the lowest: red C0, green 80, blue 30, alpha FF.
    frame, _ = run_scene(tmp_path, """
  if frame == 1 then t = C_纹理字创建("黑体", 24, false, 1) end
  C_纹理字显示(t, 10, 10, "中文ABC", 0xFF3080C0)
""")
    colours = {frame.pixel(x, y) for x, y in frame.inked()}
    assert colours == {(0xC0, 0x80, 0x30)}, "without antialias every pixel is the tint itself"


def test_changed_text_draws_anew_and_taken_textures_belong_to_the_caller(tmp_path, display):
    # How often a text renders is checked against the text object itself
    # (unit tests); here: a changed text of the same size shows its new
    # pixels, and every C_纹理字取纹理 gives the caller a texture of its own,
    # which the caller may delete without harming the text object.
    frame, editor = run_scene(tmp_path, """
  if frame == 1 then
    ffi.cdef("void glDeleteTextures(int n, const unsigned *textures);")
    t = C_纹理字创建("黑体", 20, false, 0)
    same = C_纹理字创建("黑体", 20, false, 0)
    old = C_纹理字创建("黑体", 20, false, 0)
  end
  if frame == 2 then
    local a, b = C_纹理字取纹理(t, "abc"), C_纹理字取纹理(t, "abc")
    print("taken", a, b)
    gl.glDeleteTextures(2, ffi.new("unsigned[2]", a, b))
  end
  C_纹理字显示(t, 0, 0, frame < 3 and "abc" or "WWW", -1)
  if frame == 3 then
    C_纹理字显示(same, 0, 100, "WWW", -1)
    C_纹理字显示(old, 0, 200, "abc", -1)
  end
""")
    a, b = map(int, editor.split("taken")[1].split()[:2])
    assert a != 0 and b != 0 and a != b, "each call makes a new texture"
    changed = [frame.pixel(x, y) for y in range(0, 40) for x in range(0, 80)]
    fresh = [frame.pixel(x, y) for y in range(100, 140) for x in range(0, 80)]
    before = [frame.pixel(x, y) for y in range(200, 240) for x in range(0, 80)]
    assert frame.inked(0, 0, 80, 40), "the changed text is drawn"
    assert changed == fresh, "the changed text draws what a new object draws"
    assert changed != before, "nothing of the old text stays"


def test_hatch_and_texture_brushes(tmp_path, display):
    (tmp_path / "game").mkdir()
    (tmp_path / "game" / "tile.bmp").write_bytes(bmp24([(0, 255, 0), (255, 255, 0)], 2))
    frame, _ = run_scene(tmp_path, """
  if frame == 1 then
    hatch = C_纹理字创建("黑体", 40, false, 1)
    C_置阴影画刷(hatch, 1, 0xFFFF0000, 0xFF0000FF)
    tiled = C_纹理字创建("黑体", 40, false, 1)
    C_置纹理画刷(tiled, "tile.bmp")
    missing = C_纹理字创建("黑体", 40, false, 1)
    C_置纹理画刷(missing, "no such file.png")
  end
  C_纹理字显示(hatch, 13, 10, "中", -1)
  C_纹理字显示(tiled, 13, 110, "中", -1)
  C_纹理字显示(missing, 160, 10, "中", -1)
""")
    hatched = frame.inked(0, 0, 160, 100)
    assert hatched
    for x, y in hatched:  # vertical red lines every 8 pixels from the bitmap's left edge
        assert frame.pixel(x, y) == ((255, 0, 0) if (x - 13) % 8 == 0 else (0, 0, 255)), (x, y)
    tiled = frame.inked(0, 100, 160, 240)
    assert tiled
    for x, y in tiled:
        assert frame.pixel(x, y) == ((0, 255, 0) if (x - 13) % 2 == 0 else (255, 255, 0)), (x, y)
    assert frame.inked(160, 0, W, H) == [], "an unreadable brush image leaves the text invisible"


def test_positions_at_and_beyond_the_edges(tmp_path, display):
    frame, _ = run_scene(tmp_path, """
  if frame == 1 then
    left = C_纹理字创建("Arial", 20, false, 0)
    edge = C_纹理字创建("Arial", 20, false, 0)
    C_纹理字高频(edge, true)
    gone = C_纹理字创建("Arial", 20, false, 0)
  end
  C_纹理字显示(left, -6, 20, "WWWW", -1)
  C_纹理字显示(edge, 300, 100, "WWWWWWWWWWWW", -1)
  C_纹理字显示(gone, 321, 180, "WWWW", -1)
  C_纹理字显示(gone, 10, 241, "WWWW", -1)
""")
    assert frame.inked(0, 20, 3, 45), "a negative position draws the visible part"
    assert frame.inked(300, 100, 320, 130), "high frequency keeps the part inside the view"
    assert frame.inked(0, 150, W, H) == []


def test_bitmap_font_draws_its_measured_width(tmp_path, display):
    frame, editor = run_scene(tmp_path, """
  if frame == 1 then
    f = C_创建文字("黑体", 20, false, false, true)
    bad = C_创建文字("黑体", 0, false, false, true)
    print("measure", C_文字取宽(f, "中文AB"), C_文字取高(f), C_文字取宽(f, ""), f, bad)
  end
  C_文字显示(f, 20.9, 100.7, "中文AB", 0xFF00FF00)
  C_文字显示(bad, 20, 10, "中文AB", -1)
  C_文字显示(99, 20, 10, "中文AB", -1)
""")
    width, height, empty, f, bad = map(int, editor.split("measure")[1].split()[:5])
    assert (empty, f, bad) == (0, 1, 2)
    ink = frame.inked()
    assert ink and all(frame.pixel(x, y)[0] == 0 and frame.pixel(x, y)[2] == 0 for x, y in ink), "green"
    xs = [x for x, _ in ink]
    ys = [y for _, y in ink]
    assert min(xs) >= 20 and 20 + width - 4 <= max(xs) < 20 + width
    assert min(ys) >= 100 and max(ys) < 100 + height


def test_a_bold_line_fits_where_the_regular_line_fits(tmp_path, display):
    # 黑体 has no bold face here: the bold is made from the regular one and
    # keeps its advances, so the last of fifteen characters lands where the
    # regular line puts it and is not cut off by the bitmap's edge.
    text = "口" * 14 + "田"
    frame, _ = run_scene(tmp_path, f"""
  if frame == 1 then
    regular = C_纹理字创建("黑体", 20, false, 0)
    bold = C_纹理字创建("黑体", 20, false, 1)
  end
  C_纹理字显示(regular, 0, 10, "{text}", -1)
  C_纹理字显示(bold, 0, 60, "{text}", -1)
""")

    def stroke_starts(y0):
        """Where the vertical strokes begin, on a row a quarter down the glyphs."""
        rows = sorted({y for _, y in frame.inked(0, y0, W, y0 + 30)})
        y = rows[0] + (rows[-1] - rows[0]) // 4
        xs = {x for x, _ in frame.inked(0, y, W, y + 1)}
        return [x for x in sorted(xs) if x - 1 not in xs]

    regular, bold = stroke_starts(10), stroke_starts(60)
    # 口 has two vertical strokes, 田 three: every one is there, and in place.
    assert len(regular) == 14 * 2 + 3, regular
    assert len(bold) == len(regular), bold
    assert all(abs(a - b) <= 1 for a, b in zip(regular, bold)), list(zip(regular, bold))
