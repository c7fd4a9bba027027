// Script functions of bitmap-font text objects.
#include <cmath>
#include <limits>

#include "engine/core.h"
#include "platform/process_resources.h"
#include "script/args.h"
#include "text/families.h"
#include "text/text_state.h"

namespace vx::text {
namespace {

using script::arg_bool;
using script::arg_int;
using script::arg_text;

text::BitmapFont* find(lua_State* L) { return script::handle_arg(L, 1, text::state().bitmap_fonts); }

// A pixel position from a number: truncated toward zero, held in 32 bits.
int32_t pixel(double v) {
  if (!(v == v)) return 0;
  v = std::trunc(v);
  if (v <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

int create(lua_State* L) {
  script::push_int(L, text::state().bitmap_fonts.create(arg_text(L, 1), arg_int(L, 2), arg_bool(L, 3), arg_bool(L, 4),
                                                   arg_bool(L, 5)));
  return 1;
}

int render(lua_State* L) {
  text::BitmapFont* f = find(L);
  if (f && engine::window_created())
    f->render(pixel(script::arg_number(L, 2)), pixel(script::arg_number(L, 3)), arg_text(L, 4),
              static_cast<uint32_t>(arg_int(L, 5)));
  return 0;
}

int width(lua_State* L) {
  text::BitmapFont* f = find(L);
  script::push_int(L, f ? f->width(arg_text(L, 2)) : 0);
  return 1;
}

int height(lua_State* L) {
  text::BitmapFont* f = find(L);
  script::push_int(L, f ? f->height() : 0);
  return 1;
}

int destroy(lua_State* L) {
  if (text::BitmapFont* f = find(L)) f->destroy();
  platform::return_freed_memory();
  return 0;
}

const script::ScriptFunction kFunctions[] = {
    /// args: face: text, size: integer, bold: boolean, italic: boolean, antialias: boolean
    /// results: handle
    /// zh: 创建位图字对象（字体名、像素大小、粗体、斜体、抗锯齿）。
    /// en: Creates a bitmap-font text object (face name, pixel size, bold, italic, antialias).
    {"C_创建文字", create, 1},
    /// args: handle, x: number, y: number, text: text, colour: colour
    /// results: none
    /// zh: 在 (x, y)（行的左上角）以 colour 画一行文字。
    /// en: Draws one line of text with its top-left corner at (x, y) in the colour.
    {"C_文字显示", render, 0},
    /// args: handle, text: text
    /// results: width: integer
    /// zh: 文字画出来的像素宽度。
    /// en: The width in pixels the text takes when drawn.
    {"C_文字取宽", width, 1},
    /// args: handle
    /// results: height: integer
    /// zh: 一行文字的像素高度。
    /// en: The height of one line in pixels.
    {"C_文字取高", height, 1},
    /// args: handle
    /// results: none
    /// zh: 释放字体；句柄保留，之后什么也不画。
    /// en: Releases the font; the handle stays and draws nothing afterwards.
    {"C_文字销毁", destroy, 0},
};

}  // namespace

script::ScriptFunctions bitmap_font_functions() { return kFunctions; }

}  // namespace vx::text
