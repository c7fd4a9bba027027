// Script functions of the text input box.
#include "engine/core.h"
#include "platform/process_resources.h"
#include "script/args.h"
#include "text/families.h"
#include "text/input_boxes.h"
#include "text/input_box_view.h"
#include "text/text_state.h"

namespace vx::text {
namespace {

using script::arg_bool;
using script::arg_int;
using script::arg_number;
using script::arg_text;

InputBoxes& boxes() { return text::state().input_boxes; }

// The entry of the handle in argument 1; null outside the table.
InputBoxEntry* find(lua_State* L) { return script::handle_arg(L, 1, boxes().table); }

int create(lua_State* L) {
  const int32_t handle = boxes().table.create();
  const std::string face = arg_text(L, 3);
  InputBoxSettings settings;
  settings.width = static_cast<float>(arg_int(L, 1));
  settings.height = static_cast<float>(arg_int(L, 2));
  settings.font_size = arg_int(L, 4);
  settings.mouse = arg_bool(L, 7);
  settings.multiline_enter = arg_bool(L, 8);
  settings.password = arg_bool(L, 9);
  settings.digits_only = arg_bool(L, 10);
  settings.max_length = arg_int(L, 11);
  settings.selection_colour = static_cast<uint32_t>(arg_int(L, 12));
  settings.caret_colour = static_cast<uint32_t>(arg_int(L, 13));
  const InputBoxFont font{face, arg_bool(L, 6), arg_bool(L, 5), arg_bool(L, 14)};
  boxes().create(*boxes().table.find(handle), settings, font);
  script::push_int(L, handle);
  return 1;
}

int update(lua_State* L) {
  if (InputBoxEntry* e = find(L)) update_input_box_mouse(boxes(), *e);
  return 0;
}

int show(lua_State* L) {
  InputBoxEntry* e = find(L);
  if (e && engine::window_created())
    draw_input_box(boxes(), *e, static_cast<float>(arg_number(L, 2)), static_cast<float>(arg_number(L, 3)),
                   static_cast<uint32_t>(arg_int(L, 4)));
  return 0;
}

int get_text(lua_State* L) {
  InputBoxEntry* e = find(L);
  script::push_text(L, e ? std::string_view(e->box.text) : std::string_view());
  return 1;
}

int get_selection(lua_State* L) {
  InputBoxEntry* e = find(L);
  script::push_text(L, e ? e->box.selection() : std::string_view());
  return 1;
}

int set_text(lua_State* L) {
  if (InputBoxEntry* e = find(L)) e->box.set_text(arg_text(L, 2));
  return 0;
}

int set_focus(lua_State* L) {
  if (InputBoxEntry* e = find(L)) boxes().set_focus(e->box, arg_bool(L, 2));
  return 0;
}

int set_mask(lua_State* L) {
  if (InputBoxEntry* e = find(L)) e->box.mask = arg_text(L, 2);
  return 0;
}

int get_focus(lua_State* L) {
  InputBoxEntry* e = find(L);
  script::push_bool(L, e && boxes().has_focus(e->box));
  return 1;
}

int set_caret(lua_State* L) {
  if (InputBoxEntry* e = find(L)) e->box.set_caret(arg_int(L, 2), std::nullopt, false);
  return 0;
}

int get_caret(lua_State* L) {
  InputBoxEntry* e = find(L);
  script::push_int(L, e ? e->box.caret : 0);
  return 1;
}

int insert(lua_State* L) {
  if (InputBoxEntry* e = find(L)) e->box.insert(arg_text(L, 2));
  return 0;
}

int destroy(lua_State* L) {
  if (InputBoxEntry* e = find(L)) {
    e->box.destroy();
    // The box keeps its font, but not the glyph page its text was drawn
    // from: a box drawn again uploads its glyphs anew.
    if (e->font) e->font->release_glyph_pages();
    e->drawn = {};
  }
  platform::return_freed_memory();
  return 0;
}

const script::ScriptFunction kFunctions[] = {
    /// args: width: integer, height: integer, face: text, size: integer, italic: boolean, bold: boolean, mouse:
    ///  boolean, multiline_enter: boolean, password: boolean, digits_only: boolean, max_length: integer,
    ///  selection_colour: colour, caret_colour: colour, antialias: boolean
    /// results: handle
    /// zh: 创建输入框（需先创建窗口）：大小、字体、是否响应鼠标、回车换行、密码、仅数字、最大长度（字节，0 不限）、
    ///  选中色与光标色。
    /// en: Creates an input box (after the window): size, font, mouse handling, Enter inserts a line break, password,
    ///  digits only, maximum length in bytes (0 = none), selection and caret colours.
    {"C_输入创建", create, 1},
    /// args: handle
    /// results: none
    /// zh: 处理鼠标点击与拖选；每帧调用才能响应鼠标。
    /// en: Handles mouse clicks and drags; call it every frame for the box to take the mouse.
    {"C_输入更新", update, 0},
    /// args: handle, x: number, y: number, colour: colour
    /// results: none
    /// zh: 在 (x, y) 画出输入框的文字、选中区和闪烁光标。
    /// en: Draws the box's text, selection and blinking caret at (x, y).
    {"C_输入显示", show, 0},
    /// args: handle
    /// results: text
    /// zh: 取输入框的文本。
    /// en: The box's text.
    {"C_输入取文本", get_text, 1},
    /// args: handle
    /// results: text
    /// zh: 取选中的文本。
    /// en: The selected text.
    {"C_输入取选中", get_selection, 1},
    /// args: handle, text: text
    /// results: none
    /// zh: 设置输入框的文本。
    /// en: Sets the box's text.
    {"C_输入置文本", set_text, 0},
    /// args: handle, on: boolean
    /// results: none
    /// zh: 让输入框获得或失去键盘焦点（获得时开启输入法）。
    /// en: Gives the box the keyboard focus or takes it away (the input method follows the focus).
    {"C_输入置焦点", set_focus, 0},
    /// args: handle, mask: text
    /// results: none
    /// zh: 设置密码框显示的遮盖字符。
    /// en: Sets the mask a password box shows for each character.
    {"C_输入置遮盖符", set_mask, 0},
    /// args: handle
    /// results: boolean
    /// zh: 输入框是否有焦点。
    /// en: Whether the box has the focus.
    {"C_输入取焦点", get_focus, 1},
    /// args: handle, position: integer
    /// results: none
    /// zh: 把光标移到字节位置（-1 为末尾），取消选中。
    /// en: Moves the caret to a byte position (-1 = the end) and clears the selection.
    {"C_输入置光标位置", set_caret, 0},
    /// args: handle
    /// results: position: integer
    /// zh: 光标的字节位置。
    /// en: The caret's byte position.
    {"C_输入取光标位置", get_caret, 1},
    /// args: handle, text: text
    /// results: none
    /// zh: 在光标处插入文本，如同键入。
    /// en: Inserts text at the caret as if typed.
    {"C_输入加入", insert, 0},
    /// args: handle
    /// results: none
    /// zh: 销毁输入框；句柄保留。
    /// en: Destroys the box; the handle stays.
    {"C_输入销毁", destroy, 0},
};

}  // namespace

script::ScriptFunctions input_box_functions() { return kFunctions; }

}  // namespace vx::text
