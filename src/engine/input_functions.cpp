// Script functions of input: per-frame key events, the live key state, the
// wheel and the mouse position.
#include "engine/engine_functions.h"
#include "engine/engine_state.h"
#include "engine/input.h"
#include "script/args.h"

namespace vx::engine {
namespace {

using namespace script;

int get_key_state(lua_State* L) {
  push_bool(L, key_held(arg_int(L, 1)));
  return 1;
}

int get_key_pressed(lua_State* L) {
  push_bool(L, key_pressed_this_frame(arg_int(L, 1)));
  return 1;
}

int get_key_released(lua_State* L) {
  push_bool(L, key_released_this_frame(arg_int(L, 1)));
  return 1;
}

int get_wheel(lua_State* L) {
  push_int(L, engine::state().input.wheel_delta);
  return 1;
}

int get_mouse_position(lua_State* L) {
  push_int(L, engine::state().input.cursor_x);
  push_int(L, engine::state().input.cursor_y);
  return 2;
}

// Live screen position, x and y each from its own reading.
int get_screen_mouse_position(lua_State* L) {
  int x = 0, y = 0, ignored = 0;
  engine::state().window.cursor_screen_position(x, ignored);
  engine::state().window.cursor_screen_position(ignored, y);
  push_int(L, x);
  push_int(L, y);
  return 2;
}

constexpr script::ScriptFunction kFunctions[] = {
    /// args: key: integer
    /// results: boolean
    /// zh: 按键此刻是否按下（实时状态，且窗口有焦点）。
    /// en: Whether the key is down right now (live state, window focused).
    {"C_取按键事件", get_key_state, 1},
    /// args: key: integer
    /// results: boolean
    /// zh: 本帧内该键是否被按下（不含自动重复）。
    /// en: Whether the key went down in this frame (auto-repeat excluded).
    {"C_取按键按下", get_key_pressed, 1},
    /// args: key: integer
    /// results: boolean
    /// zh: 本帧内该键是否弹起。
    /// en: Whether the key went up in this frame.
    {"C_取按键弹起", get_key_released, 1},
    /// args: –
    /// results: delta: integer
    /// zh: 本帧的滚轮值（每格 ±120，0 表示没有滚动）。
    /// en: This frame's wheel delta (±120 a step, 0 when none).
    {"C_取滚轮事件", get_wheel, 1},
    /// args: –
    /// results: x: integer, y: integer
    /// zh: 本帧鼠标在客户区中的坐标（左上角为原点）。
    /// en: This frame's mouse position in client pixels (origin top-left).
    {"C_取鼠标坐标", get_mouse_position, 2},
    /// args: –
    /// results: x: integer, y: integer
    /// zh: 鼠标在屏幕上的坐标（实时）。
    /// en: The live mouse position in screen pixels.
    {"C_取屏幕鼠标坐标", get_screen_mouse_position, 2},
};

}  // namespace

script::ScriptFunctions input_script_functions() { return kFunctions; }

}  // namespace vx::engine
