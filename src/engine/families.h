// The script-function families of the engine module, each declared under its
// description for docs/script-api.md (each function's description stands
// above its row in the family's table). boot/script_library.cpp registers
// them at start-up.
#pragma once
#include "script/registry.h"

namespace vx::engine {

/// family engine
/// title: 引擎核心 · Engine core: window, frame loop, input, textures
/// about: The window and its OpenGL 1.x context, the frame loop that calls
///  `屏幕逻辑` and `屏幕渲染` every frame, keyboard and mouse state, and textures.
///  Key flags (`C_取按键按下`, `C_取按键弹起`) hold for the frame in which the
///  key went down or up; whether a key is held down now (to walk while it is
///  held) is `C_取按键事件`. 窗口与 OpenGL 环境、每帧调用 `屏幕逻辑` 和 `屏幕渲染` 的帧循环、
///  键盘鼠标状态以及纹理。按住不放的键用 `C_取按键事件` 查询。
/// example:
///  C_引擎_创建("我的游戏", 60, 640, 480, true, true, true, "", false)
///  local 图 = loadimg("hero.png", 0)            -- a texture; 0 when the file is missing
///  function 屏幕逻辑()
///    if C_取按键按下(0x20) then print("Space") end
///    local x, y = C_取鼠标坐标()
///  end
///  function 屏幕渲染()
///    清屏(ARGB(255, 0, 0, 0))
///    if C_取按键事件(0x71) then C_截图("shot.bmp", 0, 0, 0, 0) end  -- F2 held: whole view
///  end
script::ScriptFunctions engine_core_functions();

/// family gl
/// title: OpenGL 直通 · OpenGL pass-through
/// about: A few OpenGL calls under their own names. Everything else games draw
///  through LuaJIT's `ffi` (`ffi.load("opengl32")` on Windows, also `ffi.C` in
///  this engine once the window exists). 几个以原名提供的 OpenGL 调用；其余绘制通过 LuaJIT 的
///  `ffi`。
/// example:
///  print(glGetString(0x1F01))                -- GL_RENDERER
///  glColor4ubv(ARGB(128, 255, 255, 255))      -- the next textured quads at half alpha
script::ScriptFunctions gl_functions();

}  // namespace vx::engine
