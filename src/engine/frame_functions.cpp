// Script functions of the frame loop: frame rate, clearing, presenting and
// timing.
#include "engine/engine_functions.h"
#include "engine/engine_state.h"
#include "engine/presented_frame.h"
#include "gl/draw.h"
#include "platform/clock.h"
#include "script/args.h"

namespace vx::engine {
namespace {

using namespace script;

int set_fps(lua_State* L) {
  engine::state().timing.target_rate = static_cast<float>(arg_int(L, 1));
  return 0;
}

// Clears with the colour set by the previous call, then sets the colour
// (red in the lowest byte, alpha in the highest) for the next one.
int clear_screen(lua_State* L) {
  const auto colour = static_cast<uint32_t>(arg_int(L, 1));
  if (!engine::state().window.exists()) return 0;
  gl::clear_buffers();
  gl::set_clear_colour(colour);
  return 0;
}

int update_screen(lua_State* L) {
  present_frame();
  return 0;
}

int get_run_time(lua_State* L) {
  push_int(L, static_cast<uint32_t>(platform::tick_ms() - engine::state().creation_tick));
  return 1;
}

int get_last_frame_time(lua_State* L) {
  push_number(L, engine::state().timing.frame_time);
  return 1;
}

int get_fps(lua_State* L) {
  push_int(L, engine::state().timing.measured_rate);
  return 1;
}

constexpr script::ScriptFunction kFunctions[] = {
    {"set_fps", set_fps, 0},
    {"清屏", clear_screen, 0},
    {"C_更新屏幕", update_screen, 0},
    {"C_取运行时间", get_run_time, 1},
    {"C_取最后帧时间", get_last_frame_time, 1},
    {"C_取FPS", get_fps, 1},
};

}  // namespace

script::ScriptFunctions frame_script_functions() { return kFunctions; }

}  // namespace vx::engine
