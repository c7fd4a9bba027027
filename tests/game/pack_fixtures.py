"""Small image files and GL helpers for the pack and map game tests."""
import struct
import zlib


def bmp(width: int, height: int, rgb: tuple) -> bytes:
    """A 24-bit bottom-up BMP of one colour."""
    row = bytes((rgb[2], rgb[1], rgb[0])) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return header + info + pixels


def png(width: int, height: int, rgb: tuple) -> bytes:
    """An 8-bit RGB PNG of one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = (b"\0" + bytes(rgb) * width) * height
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


# Lua prelude: GL entry points through LuaJIT's ffi, a texture's size, a
# full-view textured quad and the colour of one pixel of the back buffer.
GL_PRELUDE = """
local ffi = require("ffi")
ffi.cdef[[
void glBindTexture(unsigned target, unsigned texture);
void glGetTexLevelParameteriv(unsigned target, int level, unsigned pname, int *params);
unsigned char glIsTexture(unsigned texture);
void glBegin(unsigned mode);
void glEnd(void);
void glTexCoord2f(float s, float t);
void glVertex2f(float x, float y);
void glColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void glReadPixels(int x, int y, int w, int h, unsigned format, unsigned type, void *data);
int raise(int sig);
]]
gl = ffi.C
function 纹理尺寸(t)
  local v = ffi.new("int[1]")
  gl.glBindTexture(0x0DE1, t)
  gl.glGetTexLevelParameteriv(0x0DE1, 0, 0x1000, v)
  local w = v[0]
  gl.glGetTexLevelParameteriv(0x0DE1, 0, 0x1001, v)
  return w .. "x" .. v[0]
end
function 画满(t, w, h)
  gl.glBindTexture(0x0DE1, t)
  gl.glColor4ub(255, 255, 255, 255)
  gl.glBegin(7)
  gl.glTexCoord2f(0, 0) gl.glVertex2f(0, 0)
  gl.glTexCoord2f(1, 0) gl.glVertex2f(w, 0)
  gl.glTexCoord2f(1, 1) gl.glVertex2f(w, h)
  gl.glTexCoord2f(0, 1) gl.glVertex2f(0, h)
  gl.glEnd()
end
function 像素(x, y)
  local p = ffi.new("unsigned char[4]")
  gl.glReadPixels(x, y, 1, 1, 0x1908, 0x1401, p)
  return p[0] .. "," .. p[1] .. "," .. p[2]
end
function 结束() gl.raise(15) end
"""
