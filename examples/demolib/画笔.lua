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
void __stdcall glGenTextures(GLint n, GLuint *textures);
void __stdcall glTexParameteri(GLenum target, GLenum pname, GLint param);
void __stdcall glTexImage2D(GLenum target, GLint level, GLint internalformat, GLint width, GLint height,
                            GLint border, GLenum format, GLenum type, const void *pixels);
]]
local gl = ffi.load("opengl32")

local GL_TEXTURE_2D, GL_QUADS = 0x0DE1, 7
local GL_TEXTURE_WIDTH, GL_TEXTURE_HEIGHT = 0x1000, 0x1001
local GL_VIEWPORT, GL_UNSIGNED_BYTE = 0x0BA2, 0x1401
local GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_NEAREST = 0x2801, 0x2800, 0x2600
local size = ffi.new("int[1]")
local viewport = ffi.new("int[4]")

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
-- kept under a key (e.g. the camera position) and put back pixel for pixel
-- instead of calling the function while the key stays the same. The view is
-- copied only when the key is the one of the frame before, so a view that
-- changes every frame costs no copies. What the view holds by then (the
-- cleared frame and what the function drew) must depend on the key alone.
--
-- The copy lives in a framebuffer object (OpenGL 3.0, found through
-- wglGetProcAddress as on Windows) and goes back with glBlitFramebuffer, a
-- plain copy of the pixels: unlike a textured quad it costs a software
-- renderer no per-pixel shading. The copy is kept upside down (BGRA, like
-- the window) so that both blits flip: the window's rows run the other way
-- in memory, so to a software renderer each blit is then a straight copy of
-- rows. Without framebuffer objects the function is simply called every frame.
画面缓存 = class()

local GL_FRAMEBUFFER, GL_READ_FRAMEBUFFER, GL_DRAW_FRAMEBUFFER = 0x8D40, 0x8CA8, 0x8CA9
local GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_COMPLETE, GL_COLOR_BUFFER_BIT = 0x8CE0, 0x8CD5, 0x4000
local GL_RGBA, GL_BGRA, GL_EXTENSIONS = 0x1908, 0x80E1, 0x1F03
for _, 声明 in ipairs({
  "void * __stdcall wglGetProcAddress(const char *name);",
  "const GLubyte * __stdcall glGetString(GLenum name);",
  "typedef void (__stdcall *demo_GenFramebuffers)(GLint n, GLuint *framebuffers);",
  "typedef void (__stdcall *demo_BindFramebuffer)(GLenum target, GLuint framebuffer);",
  "typedef void (__stdcall *demo_FramebufferTexture2D)(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level);",
  "typedef GLenum (__stdcall *demo_CheckFramebufferStatus)(GLenum target);",
  "typedef void (__stdcall *demo_BlitFramebuffer)(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLuint mask, GLenum filter);",
}) do
  pcall(ffi.cdef, 声明)  -- another library may have declared it already
end

-- The framebuffer functions, or nil when the driver has none (asked once,
-- with the window's context current).
local 帧缓冲
local function 帧缓冲函数()
  if 帧缓冲 ~= nil then return 帧缓冲 or nil end
  local 扩展 = gl.glGetString(GL_EXTENSIONS)
  if 扩展 == nil or not ffi.string(扩展):find("GL_ARB_framebuffer_object", 1, true) then
    帧缓冲 = false
    return nil
  end
  local function 取(名, 类型) return ffi.cast(类型, gl.wglGetProcAddress(名)) end
  帧缓冲 = {
    生成 = 取("glGenFramebuffers", "demo_GenFramebuffers"),
    绑定 = 取("glBindFramebuffer", "demo_BindFramebuffer"),
    挂纹理 = 取("glFramebufferTexture2D", "demo_FramebufferTexture2D"),
    状态 = 取("glCheckFramebufferStatus", "demo_CheckFramebufferStatus"),
    拷贝 = 取("glBlitFramebuffer", "demo_BlitFramebuffer"),
  }
  return 帧缓冲
end

function 画面缓存:初始化()
  self.纹理, self.帧缓冲 = 0, 0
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
  if 键 == self.上次的键 and self:备好(w, h) then self:存(键, w, h) end
  self.上次的键 = 键
end

-- Copies the kept view back into the window, flipping it upright.
function 画面缓存:画回(w, h)
  local f = 帧缓冲
  f.绑定(GL_READ_FRAMEBUFFER, self.帧缓冲)
  f.拷贝(0, h, w, 0, viewport[0], viewport[1], viewport[0] + w, viewport[1] + h, GL_COLOR_BUFFER_BIT, GL_NEAREST)
  f.绑定(GL_READ_FRAMEBUFFER, 0)
end

-- A framebuffer object the size of the view, made (or made again at a new
-- size) on first need; false when there can be none.
function 画面缓存:备好(w, h)
  local f = 帧缓冲函数()
  if not f then return false end
  if self.帧缓冲 ~= 0 and w == self.宽 and h == self.高 then return true end
  if self.纹理 == 0 then
    local name = ffi.new("GLuint[1]")
    gl.glGenTextures(1, name)
    self.纹理 = name[0]
    f.生成(1, name)
    self.帧缓冲 = name[0]
  end
  gl.glBindTexture(GL_TEXTURE_2D, self.纹理)
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)
  gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nil)
  f.绑定(GL_FRAMEBUFFER, self.帧缓冲)
  f.挂纹理(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, self.纹理, 0)
  local 完整 = f.状态(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE
  f.绑定(GL_FRAMEBUFFER, 0)
  self.宽, self.高 = w, h
  self.存的键 = nil
  return 完整
end

-- Copies the view into the framebuffer object, upside down.
function 画面缓存:存(键, w, h)
  local f = 帧缓冲
  f.绑定(GL_DRAW_FRAMEBUFFER, self.帧缓冲)
  f.拷贝(viewport[0], viewport[1], viewport[0] + w, viewport[1] + h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST)
  f.绑定(GL_DRAW_FRAMEBUFFER, 0)
  self.存的键 = 键
end
