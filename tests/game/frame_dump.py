"""Reading back what a game drew: the game calls `clear_frame()` first and
`dump_frame(path, w, h)` at the end of its render function (Lua, defined by
FRAME_DUMP_LUA), which writes the back buffer as RGBA rows; `read_frame`
returns it top row first."""
from dataclasses import dataclass
from pathlib import Path

FRAME_DUMP_LUA = """
local ffi = require("ffi")
ffi.cdef[[
void glReadPixels(int x, int y, int w, int h, unsigned format, unsigned type, void *data);
void glReadBuffer(unsigned mode);
void glClearColor(float r, float g, float b, float a);
void glClear(unsigned mask);
void glGetTexLevelParameteriv(unsigned target, int level, unsigned name, int *value);
]]
local gl = ffi.load("GL")
function clear_frame()
  gl.glClearColor(0, 0, 0, 0)
  gl.glClear(0x4100)
end
function dump_frame(path, w, h)
  gl.glReadBuffer(0x0405)
  local buf = ffi.new("uint8_t[?]", w * h * 4)
  gl.glReadPixels(0, 0, w, h, 0x1908, 0x1401, buf)
  local f = io.open(path, "wb")
  f:write(string.format("%d %d\\n", w, h), ffi.string(buf, w * h * 4))
  f:close()
end
-- Size of the texture bound now (the texture loader leaves new ones bound).
function bound_texture_size()
  local v = ffi.new("int[1]")
  gl.glGetTexLevelParameteriv(0x0DE1, 0, 0x1000, v)
  local w = v[0]
  gl.glGetTexLevelParameteriv(0x0DE1, 0, 0x1001, v)
  return w, v[0]
end
"""


@dataclass
class Frame:
    width: int
    height: int
    rgba: bytes

    def pixel(self, x, y):
        """(r, g, b) at client pixel (x, y), origin top-left."""
        i = ((self.height - 1 - y) * self.width + x) * 4
        return tuple(self.rgba[i:i + 3])

    def inked(self, x0=0, y0=0, x1=None, y1=None):
        """Client pixels in [x0, x1) x [y0, y1) that are not black."""
        x1 = self.width if x1 is None else x1
        y1 = self.height if y1 is None else y1
        return [(x, y) for y in range(max(y0, 0), min(y1, self.height))
                for x in range(max(x0, 0), min(x1, self.width)) if any(self.pixel(x, y))]


def read_frame(path: Path) -> Frame:
    data = path.read_bytes()
    header, rgba = data.split(b"\n", 1)
    w, h = map(int, header.split())
    return Frame(w, h, rgba)
