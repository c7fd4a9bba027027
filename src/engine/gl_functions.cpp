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
    /// args: name: integer
    /// results: integer
    /// zh: 当前绑定纹理的参数，如 0x1000 宽、0x1001 高。
    /// en: A parameter of the bound texture, for example 0x1000 width, 0x1001 height.
    {"glGetTexLevelParameteriv", get_tex_level_parameter, 1},
    /// args: red: number, green: number, blue: number
    /// results: none
    /// zh: 设置叠加到纹理像素上的辅助颜色（0–1）。
    /// en: Sets the secondary colour (0–1) added to every textured pixel.
    {"glSecondaryColor3iv", secondary_color, 0},
    /// args: colour: colour
    /// results: none
    /// zh: 设置当前绘制颜色。
    /// en: Sets the current drawing colour.
    {"glColor4ubv", color4ubv, 0},
    /// args: name: integer
    /// results: text
    /// zh: OpenGL 信息字符串，如 0x1F01 渲染器、0x1F02 版本。
    /// en: An OpenGL information string, for example 0x1F01 renderer, 0x1F02 version.
    {"glGetString", get_string, 1},
    /// args: –
    /// results: none
    /// zh: 立即交换缓冲区。
    /// en: Swaps the buffers at once.
    {"SwapBuffers", swap_buffers, 0},
};

}  // namespace

script::ScriptFunctions gl_functions() { return kFunctions; }

}  // namespace vx::engine
