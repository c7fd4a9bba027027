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
void __stdcall glGetIntegerv(GLenum pname, GLint *params);
GLubyte __stdcall glIsEnabled(GLenum cap);
void __stdcall glTexEnvi(GLenum target, GLenum pname, GLint param);
void __stdcall glGetTexEnviv(GLenum target, GLenum pname, GLint *params);
void __stdcall glGenTextures(GLint n, GLuint *textures);
void __stdcall glTexParameteri(GLenum target, GLenum pname, GLint param);
void __stdcall glTexImage2D(GLenum target, GLint level, GLint internalformat, GLint width, GLint height,
                            GLint border, GLenum format, GLenum type, const void *pixels);
void __stdcall glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                   GLint width, GLint height);
]]
local gl = ffi.load("opengl32")

local GL_TEXTURE_2D, GL_QUADS = 0x0DE1, 7
local GL_TEXTURE_WIDTH, GL_TEXTURE_HEIGHT = 0x1000, 0x1001
local GL_VIEWPORT, GL_BLEND, GL_RGB, GL_UNSIGNED_BYTE = 0x0BA2, 0x0BE2, 0x1907, 0x1401
local GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_NEAREST = 0x2801, 0x2800, 0x2600
local size = ffi.new("int[1]")
local viewport = ffi.new("int[4]")
local GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE = 0x2300, 0x2200, 0x1E01
-- What a copy drawn back pixel for pixel does without: blending, the alpha
-- test and the secondary colour's sum.
local 拷贝不用 = { GL_BLEND, 0x0BC0, 0x8458 }
local env_mode = ffi.new("int[1]")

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

-- 画面缓存 (picture cache): the whole view as a drawing function left it,
-- kept in a texture under a key (e.g. the camera position) and drawn back
-- as one opaque quad, pixel for pixel, instead of calling the function
-- while the key stays the same. The view is copied only when the key is
-- the one of the frame before, so a view that changes every frame costs no
-- copies. What the view holds by then (the cleared frame and what the
-- function drew) must depend on the key alone.
画面缓存 = class()

function 画面缓存:初始化()
  self.纹理 = 0
  self.宽, self.高 = 0, 0
end

function 画面缓存:画(键, 画法)
  gl.glGetIntegerv(GL_VIEWPORT, viewport)
  local w, h = viewport[2], viewport[3]
  if 键 == self.存的键 and w == self.宽 and h == self.高 then
    self:画回(w, h)
    return
  end
  画法()
  if 键 == self.上次的键 then self:存(键, w, h) end
  self.上次的键 = 键
end

-- Draws the kept view as it was copied: the texels replace the pixels.
function 画面缓存:画回(w, h)
  local 关了 = {}
  for _, cap in ipairs(拷贝不用) do
    if gl.glIsEnabled(cap) ~= 0 then
      gl.glDisable(cap)
      关了[#关了 + 1] = cap
    end
  end
  gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env_mode)
  gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE)
  画笔.贴图(self.纹理, 0, 0, w, h)
  gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, env_mode[0])
  for _, cap in ipairs(关了) do gl.glEnable(cap) end
end

-- Copies the view into the texture (made, or made again, at its size).
function 画面缓存:存(键, w, h)
  if self.纹理 == 0 then
    local name = ffi.new("GLuint[1]")
    gl.glGenTextures(1, name)
    self.纹理 = name[0]
  end
  gl.glBindTexture(GL_TEXTURE_2D, self.纹理)
  if w ~= self.宽 or h ~= self.高 then
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nil)
    self.宽, self.高 = w, h
  end
  gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport[0], viewport[1], w, h)
  self.存的键 = 键
end
