// OpenGL pass-through script functions. They need the rendering context:
// before the window exists they do nothing and return their empty result.
#include "engine/engine_state.h"
#include "engine/families.h"
#include "engine/presented_frame.h"
#include "gl/draw.h"
#include "gl/state.h"
#include "gl/texture_upload.h"
#include "script/args.h"

namespace vx::engine {
namespace {

using namespace script;

bool have_context() { return engine::state().window.exists(); }

// glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name) on the bound texture.
int get_tex_level_parameter(lua_State* L) {
  const int32_t value = have_context() ? gl::bound_texture_parameter(static_cast<uint32_t>(arg_int(L, 1))) : 0;
  push_int(L, value);
  return 1;
}

// The secondary colour, added to every textured pixel (colour sum is on).
int secondary_color(lua_State* L) {
  auto* set = engine::state().secondary_color3fv;
  const float colour[3] = {static_cast<float>(arg_number(L, 1)), static_cast<float>(arg_number(L, 2)),
                           static_cast<float>(arg_number(L, 3))};
  if (have_context() && set) set(colour);
  return 0;
}

// The colour value's bytes in memory order: red, green, blue, alpha.
int color4ubv(lua_State* L) {
  const auto value = static_cast<uint32_t>(arg_int(L, 1));
  if (have_context()) gl::set_colour(value);
  return 0;
}

int get_string(lua_State* L) {
  const char* text = have_context() ? gl::gl_string(static_cast<uint32_t>(arg_int(L, 1))) : nullptr;
  push_text(L, text ? text : "");
  return 1;
}

int swap_buffers(lua_State* L) {
  present_frame();
  return 0;
}

constexpr ScriptFunction kFunctions[] = {
    {"glGetTexLevelParameteriv", get_tex_level_parameter, 1},
    {"glSecondaryColor3iv", secondary_color, 0},
    {"glColor4ubv", color4ubv, 0},
    {"glGetString", get_string, 1},
    {"SwapBuffers", swap_buffers, 0},
};

}  // namespace

script::ScriptFunctions gl_functions() { return kFunctions; }

}  // namespace vx::engine
