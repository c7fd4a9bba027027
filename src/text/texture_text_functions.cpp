// Script functions of texture text.
#include "engine/core.h"
#include "platform/process_resources.h"
#include "script/args.h"
#include "text/families.h"
#include "text/text_state.h"
#include "text/text_view.h"

namespace vx::text {
namespace {

using script::arg_bool;
using script::arg_int;
using script::arg_text;

text::TextureText* find(lua_State* L) { return script::handle_arg(L, 1, text::state().texture_texts); }

int create(lua_State* L) {
  script::push_int(L, text::state().texture_texts.create(arg_text(L, 1), arg_int(L, 2), arg_bool(L, 3), arg_int(L, 4)));
  return 1;
}

int display(lua_State* L) {
  text::TextureText* t = find(L);
  if (t && engine::window_created())
    t->display(arg_int(L, 2), arg_int(L, 3), arg_text(L, 4), static_cast<uint32_t>(arg_int(L, 5)),
               text::current_view());
  return 0;
}

int set_texture_brush(lua_State* L) {
  if (text::TextureText* t = find(L)) t->set_brush(text::load_texture_brush(arg_text(L, 2)));
  return 0;
}

int set_hatch_brush(lua_State* L) {
  if (text::TextureText* t = find(L))
    t->set_brush(text::Brush::hatch(arg_int(L, 2), static_cast<uint32_t>(arg_int(L, 3)),
                                    static_cast<uint32_t>(arg_int(L, 4))));
  return 0;
}

int set_white_brush(lua_State* L) {
  if (text::TextureText* t = find(L)) t->set_brush(text::Brush::solid(0xFFFFFFFF));
  return 0;
}

int set_high_frequency(lua_State* L) {
  if (text::TextureText* t = find(L)) t->set_high_frequency(arg_bool(L, 2));
  return 0;
}

int get_texture(lua_State* L) {
  text::TextureText* t = find(L);
  script::push_int(L, t && engine::window_created() ? t->render_to_new_texture(arg_text(L, 2)) : 0);
  return 1;
}

int release(lua_State* L) {
  if (text::TextureText* t = find(L)) t->release();
  platform::return_freed_memory();
  return 0;
}

int line_break(lua_State* L) {
  script::push_text(L, "\r\n");
  return 1;
}

const script::ScriptFunction kFunctions[] = {
    /// args: face: text, size: integer, antialias: boolean, style: integer
    /// results: handle
    /// zh: 创建纹理字对象；style 位：1 粗体、2 斜体、4 下划线、8 删除线。
    /// en: Creates a texture-text object; style bits: 1 bold, 2 italic, 4 underline, 8 strikeout.
    {"C_纹理字创建", create, 1},
    /// args: handle, x: integer, y: integer, text: text, colour: colour
    /// results: none
    /// zh: 在 (x, y)（左上角）以 colour 显示文字，文本变化时重新渲染。
    /// en: Shows the text with its top-left corner at (x, y) in the colour, re-rendering when the text changed.
    {"C_纹理字显示", display, 0},
    /// args: handle, image: text
    /// results: none
    /// zh: 用图片文件平铺作为文字的画刷。
    /// en: Fills the text with an image file, tiled.
    {"C_置纹理画刷", set_texture_brush, 0},
    /// args: handle, hatch_style: integer, foreground: integer, background: integer
    /// results: none
    /// zh: 用 Windows 阴影图案（0–52）作为画刷，前景与背景色为 0xAARRGGBB。
    /// en: Fills the text with a Windows hatch pattern (0–52) in foreground and background colours (0xAARRGGBB).
    {"C_置阴影画刷", set_hatch_brush, 0},
    /// args: handle
    /// results: none
    /// zh: 恢复为白色实心画刷（颜色由显示时的 colour 决定）。
    /// en: Returns to the plain white brush (tinted by the colour given when showing).
    {"C_置画刷", set_white_brush, 0},
    /// args: handle, on: boolean
    /// results: none
    /// zh: 高频模式：只渲染窗口内可见的部分，适合每帧变化的文字。
    /// en: High-frequency mode: renders only the part inside the view, for texts that change every frame.
    {"C_纹理字高频", set_high_frequency, 0},
    /// args: handle, text: text
    /// results: texture
    /// zh: 把文字渲染成一个新纹理并返回，纹理归脚本所有。
    /// en: Renders the text into a new texture that the script owns.
    {"C_纹理字取纹理", get_texture, 1},
    /// args: handle
    /// results: none
    /// zh: 释放纹理字对象的资源；句柄保留。
    /// en: Releases the object's resources; the handle stays.
    {"C_纹理字销毁", release, 0},
    /// args: –
    /// results: text
    /// zh: 返回换行符 "\r\n"，用于多行文字。
    /// en: Returns the line separator "\r\n" for texts of several lines.
    {"C_换行符", line_break, 1},
};

}  // namespace

script::ScriptFunctions texture_text_functions() { return kFunctions; }

}  // namespace vx::text
