// The script-function families of the text module, each declared under its
// description for docs/script-api.md (each function's description stands
// above its row in the family's table). boot/script_library.cpp registers
// them at start-up.
#pragma once
#include "script/registry.h"

namespace vx::text {

/// family bitmap_font
/// title: 位图字 · Bitmap-font text objects
/// about: Fast text from a glyph cache, drawn as textured quads into the frame.
///  Fonts are found by their Windows family names (黑体, 宋体, Arial …). 由字形缓存快速
///  绘制的文字，字体按 Windows 字体名查找。
/// example:
///  local 字 = C_创建文字("黑体", 20, false, false, true)
///  function 屏幕渲染()
///    C_文字显示(字, 10, 10, "得分 100", ARGB(255, 255, 220, 0))
///    local 宽 = C_文字取宽(字, "得分 100")
///  end
script::ScriptFunctions bitmap_font_functions();

/// family texture_text
/// title: 纹理字 · Texture text
/// about: Text rendered into a texture (FreeType, any Unicode character GBK
///  holds, several lines separated by `C_换行符()`), re-rendered only when the
///  text changes. 渲染成纹理的文字，可多行，文本改变时才重新渲染。
/// example:
///  local 字 = C_纹理字创建("黑体", 24, true, 0)   -- face, size, antialias, style
///  function 屏幕渲染()
///    C_纹理字显示(字, 20, 20, "第一行" .. C_换行符() .. "第二行", ARGB(255, 255, 255, 255))
///  end
script::ScriptFunctions texture_text_functions();

/// family input_box
/// title: 输入框 · Text input boxes
/// about: One-line edit boxes drawn into the frame: arrows, Shift selection,
///  Backspace, Delete, Ctrl+C/X/V with the desktop clipboard, mouse clicks and
///  drags, and Chinese through the input method (SDL text input). A box draws
///  only its text, selection and caret: no background and no border (draw them
///  behind it). The keyboard focus stays with a box until another box takes it
///  (`C_输入置焦点` or a click on a box that takes the mouse) or the script
///  takes it with `C_输入置焦点(box, false)`; a click elsewhere does not.
///  输入框只画文字、选区和光标，不画背景和边框；焦点一直保留，直到别的输入框获得焦点或脚本取消。 单行输入框：方向键、
///  Shift 选择、退格、删除、剪贴板、鼠标，支持输入法输入中文。
/// example:
///  local 框 = C_输入创建(200, 24, "黑体", 16, false, false, true, false, false, false, 16,
///    ARGB(255, 60, 110, 200), ARGB(255, 255, 255, 255), true)
///  C_输入置焦点(框, true)
///  function 屏幕逻辑()
///    C_输入更新(框)                            -- clicks and drags
///    if C_取按键按下(13) then print(C_输入取文本(框)); C_输入置焦点(框, false) end
///  end
///  function 屏幕渲染()
///    C_输入显示(框, 20, 20, ARGB(255, 255, 255, 255))  -- text only: draw a background yourself
///  end
script::ScriptFunctions input_box_functions();

}  // namespace vx::text
