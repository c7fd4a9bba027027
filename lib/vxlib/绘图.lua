-- 绘图 (drawing): textures and shapes in window pixels ((0, 0) is the
-- top-left corner, y grows downward), through the OpenGL 1.x entry points.
-- The engine opens libGL with its window, so ffi.C finds them; on Windows they live in
-- opengl32.dll. Colours are colour values as ARGB(a, r, g, b) builds them;
-- left out they are opaque white.
local ffi = require("ffi")
local bit = bit  -- LuaJIT's bit operations, a global (a packaged game's require finds only its scripts)
for _, 声明 in ipairs({
  "void glBindTexture(unsigned int target, unsigned int texture);",
  "void glBegin(unsigned int mode);",
  "void glEnd(void);",
  "void glTexCoord2f(float s, float t);",
  "void glVertex2f(float x, float y);",
  "void glColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a);",
  "void glEnable(unsigned int cap);",
  "void glDisable(unsigned int cap);",
  "void glLineWidth(float width);",
  "void glPushMatrix(void);",
  "void glPopMatrix(void);",
  "void glTranslatef(float x, float y, float z);",
  "void glRotatef(float angle, float x, float y, float z);",
  "void glGetTexLevelParameteriv(unsigned int target, int level, unsigned int pname, int *params);",
}) do
  pcall(ffi.cdef, 声明)  -- another library may have declared it already
end
local gl = ffi.os == "Windows" and ffi.load("opengl32") or ffi.C

local GL_TEXTURE_2D, GL_LINES, GL_LINE_LOOP, GL_QUADS, GL_POLYGON = 0x0DE1, 1, 2, 7, 9
local GL_TEXTURE_WIDTH, GL_TEXTURE_HEIGHT = 0x1000, 0x1001
local 尺寸 = ffi.new("int[1]")

-- glColor4ub of a colour value (white when nil), its alpha times 透明度/255.
local function 设颜色(颜色, 透明度)
  颜色 = 颜色 or -1
  local a = bit.band(bit.rshift(颜色, 24), 0xFF) * (透明度 or 255) / 255
  gl.glColor4ub(bit.band(颜色, 0xFF), bit.band(bit.rshift(颜色, 8), 0xFF), bit.band(bit.rshift(颜色, 16), 0xFF), a)
end

-- Width and height of a texture in pixels (0, 0 for none).
function 图片尺寸(纹理)
  if not 纹理 or 纹理 == 0 then return 0, 0 end
  gl.glBindTexture(GL_TEXTURE_2D, 纹理)
  gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, 尺寸)
  local w = 尺寸[0]
  gl.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, 尺寸)
  return w, 尺寸[0]
end

-- Draws the part (源x, 源y, 源宽, 源高) of a texture, in image pixels from
-- the image's top-left, with its top-left corner at (x, y). 缩放 scales it
-- (1 when left out; negative mirrors), 旋转 turns it clockwise by that many
-- degrees about its centre, 颜色 tints it and 透明度 (0-255) fades it.
function 画图区域(纹理, 源x, 源y, 源宽, 源高, x, y, 缩放, 旋转, 颜色, 透明度)
  local 宽, 高 = 图片尺寸(纹理)
  if 宽 == 0 or 高 == 0 then return end
  缩放 = 缩放 or 1
  -- Texture rows hold the image's bottom row first: t = 1 is the top.
  local s0, s1 = 源x / 宽, (源x + 源宽) / 宽
  local t0, t1 = 1 - 源y / 高, 1 - (源y + 源高) / 高
  local 半宽, 半高 = 源宽 * math.abs(缩放) / 2, 源高 * math.abs(缩放) / 2
  if 缩放 < 0 then s0, s1 = s1, s0 end
  gl.glPushMatrix()
  gl.glTranslatef(x + 半宽, y + 半高, 0)
  if 旋转 and 旋转 ~= 0 then gl.glRotatef(旋转, 0, 0, 1) end
  设颜色(颜色, 透明度)
  gl.glBegin(GL_QUADS)
  gl.glTexCoord2f(s0, t0) gl.glVertex2f(-半宽, -半高)
  gl.glTexCoord2f(s1, t0) gl.glVertex2f(半宽, -半高)
  gl.glTexCoord2f(s1, t1) gl.glVertex2f(半宽, 半高)
  gl.glTexCoord2f(s0, t1) gl.glVertex2f(-半宽, 半高)
  gl.glEnd()
  gl.glPopMatrix()
  gl.glColor4ub(255, 255, 255, 255)
end

-- Draws a whole texture (from loadimg) with its top-left corner at (x, y);
-- the rest as 画图区域.
function 画图(纹理, x, y, 缩放, 旋转, 颜色, 透明度)
  local 宽, 高 = 图片尺寸(纹理)
  画图区域(纹理, 0, 0, 宽, 高, x, y, 缩放, 旋转, 颜色, 透明度)
end

-- Untextured drawing between glBegin and glEnd.
local function 画形状(方式, 颜色, 点)
  gl.glDisable(GL_TEXTURE_2D)
  设颜色(颜色)
  gl.glBegin(方式)
  for i = 1, #点, 2 do gl.glVertex2f(点[i], 点[i + 1]) end
  gl.glEnd()
  gl.glEnable(GL_TEXTURE_2D)
  gl.glColor4ub(255, 255, 255, 255)
end

-- A filled rectangle, or its outline when 只画边框 is true.
function 画矩形(x, y, 宽, 高, 颜色, 只画边框)
  if 只画边框 then
    画形状(GL_LINE_LOOP, 颜色, { x + 0.5, y + 0.5, x + 宽 - 0.5, y + 0.5, x + 宽 - 0.5, y + 高 - 0.5, x + 0.5, y + 高 - 0.5 })
  else
    画形状(GL_QUADS, 颜色, { x, y, x + 宽, y, x + 宽, y + 高, x, y + 高 })
  end
end

-- A line from (x1, y1) to (x2, y2), 线宽 pixels wide (1 when left out).
function 画线(x1, y1, x2, y2, 颜色, 线宽)
  gl.glLineWidth(线宽 or 1)
  画形状(GL_LINES, 颜色, { x1, y1, x2, y2 })
  gl.glLineWidth(1)
end

-- A filled circle about (x, y), or its outline when 只画边框 is true.
function 画圆(x, y, 半径, 颜色, 只画边框)
  local 点, 段数 = {}, math.max(12, math.floor(半径 * 0.7))
  for i = 0, 段数 - 1 do
    local 角 = 2 * math.pi * i / 段数
    点[#点 + 1] = x + 半径 * math.cos(角)
    点[#点 + 1] = y + 半径 * math.sin(角)
  end
  画形状(只画边框 and GL_LINE_LOOP or GL_POLYGON, 颜色, 点)
end
