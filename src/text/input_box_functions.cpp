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
    {"C_输入创建", create, 1},
    {"C_输入更新", update, 0},
    {"C_输入显示", show, 0},
    {"C_输入取文本", get_text, 1},
    {"C_输入取选中", get_selection, 1},
    {"C_输入置文本", set_text, 0},
    {"C_输入置焦点", set_focus, 0},
    {"C_输入置遮盖符", set_mask, 0},
    {"C_输入取焦点", get_focus, 1},
    {"C_输入置光标位置", set_caret, 0},
    {"C_输入取光标位置", get_caret, 1},
    {"C_输入加入", insert, 0},
    {"C_输入销毁", destroy, 0},
};

}  // namespace

script::ScriptFunctions input_box_functions() { return kFunctions; }

}  // namespace vx::text
