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
    /// args: fps: integer
    /// results: none
    /// zh: 设置目标帧率；0 或负数表示不限帧率。在主脚本（帧循环开始前）调用无效：循环开始时会改用 C_引擎_创建 的帧率；
    ///  请在 屏幕逻辑 中调用，或直接把帧率传给 C_引擎_创建。
    /// en: Sets the target frame rate; 0 or less runs without a cap. Called from the main script, before the frame loop
    ///  starts, it has no effect: the loop starts at the rate given to C_引擎_创建. Call it from 屏幕逻辑 (or pass the
    ///  rate to C_引擎_创建).
    {"set_fps", set_fps, 0},
    /// args: colour: colour
    /// results: none
    /// zh: 用当前清屏色清除画面，然后把清屏色设为 colour（下次清屏时生效）。
    /// en: Clears the frame with the current clear colour, then makes colour the clear colour of the next clear.
    {"清屏", clear_screen, 0},
    /// args: –
    /// results: none
    /// zh: 立即交换缓冲区显示画面（帧循环本身也会交换）。
    /// en: Swaps the buffers at once, in addition to the frame loop's own swap.
    {"C_更新屏幕", update_screen, 0},
    /// args: –
    /// results: milliseconds: integer
    /// zh: 窗口创建以来经过的毫秒数。
    /// en: Milliseconds since the window was created.
    {"C_取运行时间", get_run_time, 1},
    /// args: –
    /// results: seconds: number
    /// zh: 一帧的时间（秒），即 1 / 实测帧率。
    /// en: The frame time in seconds (1 / measured frame rate).
    {"C_取最后帧时间", get_last_frame_time, 1},
    /// args: –
    /// results: integer
    /// zh: 实测帧率。
    /// en: The measured frame rate.
    {"C_取FPS", get_fps, 1},
};

}  // namespace

script::ScriptFunctions frame_script_functions() { return kFunctions; }

}  // namespace vx::engine
