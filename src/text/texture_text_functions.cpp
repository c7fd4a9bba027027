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
    {"C_纹理字创建", create, 1},
    {"C_纹理字显示", display, 0},
    {"C_置纹理画刷", set_texture_brush, 0},
    {"C_置阴影画刷", set_hatch_brush, 0},
    {"C_置画刷", set_white_brush, 0},
    {"C_纹理字高频", set_high_frequency, 0},
    {"C_纹理字取纹理", get_texture, 1},
    {"C_纹理字销毁", release, 0},
    {"C_换行符", line_break, 1},
};

}  // namespace

script::ScriptFunctions texture_text_functions() { return kFunctions; }

}  // namespace vx::text
