-- 画笔 (painter): textured and plain rectangles in client pixels, through
-- the OpenGL 1.x entry points of opengl32.dll, declared as Windows' GL.h
-- declares them.
local ffi = require("ffi")
ffi.cdef [[
typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLint;
typedef float GLfloat;
typedef unsigned char GLubyte;
void __stdcall glBindTexture(GLenum target, GLuint texture);
void __stdcall glBegin(GLenum mode);
void __stdcall glEnd(void);
void __stdcall glTexCoord2f(GLfloat s, GLfloat t);
void __stdcall glVertex2f(GLfloat x, GLfloat y);
void __stdcall glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha);
void __stdcall glEnable(GLenum cap);
void __stdcall glDisable(GLenum cap);
void __stdcall glGetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint *params);
]]
local gl = ffi.load("opengl32")

local GL_TEXTURE_2D, GL_QUADS = 0x0DE1, 7
local GL_TEXTURE_WIDTH, GL_TEXTURE_HEIGHT = 0x1000, 0x1001
local size = ffi.new("int[1]")

画笔 = {}

-- The width and height of a texture (0, 0 for none).
function 画笔.纹理尺寸(纹理)
  if 纹理 == 0 then return 0, 0 end
  gl.glBindTexture(GL_TEXTURE_2D, 纹理)
  gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, size)
  local w = size[0]
  gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, size)
  return w, size[0]
end

-- Draws a texture into the rectangle (x, y, w, h), optionally mirrored,
-- tinted by r, g, b, a (white and opaque when left out). The engine's
-- textures hold the image's bottom row first, so t = 1 is the top.
function 画笔.贴图(纹理, x, y, w, h, 水平翻转, 垂直翻转, r, g, b, a)
  local s0, s1 = 0, 1
  local t0, t1 = 1, 0
  if 水平翻转 then s0, s1 = 1, 0 end
  if 垂直翻转 then t0, t1 = 0, 1 end
  gl.glBindTexture(GL_TEXTURE_2D, 纹理)
  gl.glColor4ub(r or 255, g or 255, b or 255, a or 255)
  gl.glBegin(GL_QUADS)
  gl.glTexCoord2f(s0, t0) gl.glVertex2f(x, y)
  gl.glTexCoord2f(s1, t0) gl.glVertex2f(x + w, y)
  gl.glTexCoord2f(s1, t1) gl.glVertex2f(x + w, y + h)
  gl.glTexCoord2f(s0, t1) gl.glVertex2f(x, y + h)
  gl.glEnd()
end

-- A plain rectangle in r, g, b, a.
function 画笔.矩形(x, y, w, h, r, g, b, a)
  gl.glDisable(GL_TEXTURE_2D)
  gl.glColor4ub(r, g, b, a or 255)
  gl.glBegin(GL_QUADS)
  gl.glVertex2f(x, y)
  gl.glVertex2f(x + w, y)
  gl.glVertex2f(x + w, y + h)
  gl.glVertex2f(x, y + h)
  gl.glEnd()
  gl.glEnable(GL_TEXTURE_2D)
end

-- A frame of the given thickness around (x, y, w, h).
function 画笔.边框(x, y, w, h, 粗细, r, g, b, a)
  画笔.矩形(x, y, w, 粗细, r, g, b, a)
  画笔.矩形(x, y + h - 粗细, w, 粗细, r, g, b, a)
  画笔.矩形(x, y + 粗细, 粗细, h - 2 * 粗细, r, g, b, a)
  画笔.矩形(x + w - 粗细, y + 粗细, 粗细, h - 2 * 粗细, r, g, b, a)
end
