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
    {"C_创建文字", create, 1},
    {"C_文字显示", render, 0},
    {"C_文字取宽", width, 1},
    {"C_文字取高", height, 1},
    {"C_文字销毁", destroy, 0},
};

}  // namespace

script::ScriptFunctions bitmap_font_functions() { return kFunctions; }

}  // namespace vx::text
