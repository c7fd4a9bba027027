#include "engine/frame_loop.h"

#include "engine/engine_state.h"
#include "engine/event_table.h"
#include "engine/input.h"
#include "engine/message_pump.h"
#include "engine/presented_frame.h"
#include "platform/clock.h"
#include "textbase/encoding.h"
#include "platform/message_queue.h"
#include "script/error_report.h"
#include "script/lua_state.h"
#include "script/script_host.h"
#include "script/stuck_watch.h"

namespace vx::engine {
namespace {

// The frame function: the game's logic, then its rendering, each under
// xpcall; an error is raised again with its traceback's line feeds as CR LF.
// The game's "子文本替换" does that replacement when the game defines it;
// otherwise the chunk's own does the same, so the error is not hidden behind
// a failed call of a function the engine never provided. A missing frame
// function is named with what the game must define. The first line holds
// the helpers, so the error calls stay on lines 4 and 8. The chunk's
// argument tells the stuck-script watch that the rendering half began.
constexpr const char* kFrameChunk =
    "local 进入渲染 = ... "
    "local 原文替换 = string.gsub "
    "local function 换成回车换行(s) "
    "if 子文本替换 ~= nil then return 子文本替换(s,\"\\n\",C_换行符()) end "
    "if type(s) ~= \"string\" then return s end "
    "return (原文替换(s, \"\\n\", \"\\r\\n\")) end "
    "local function 必须定义(名字) "
    "error(\"游戏没有定义函数 \" .. 名字 .. \"：请在脚本中定义 function \" .. 名字 .. "
    "\"() ... end，引擎每帧调用它\", 0) end "
    "function vx_xpcall() \r\n"
    "\tlocal state,errorstr = xpcall(屏幕逻辑 or 必须定义(\"屏幕逻辑\"),debug.traceback)\r\n"
    "\tif(not state)then\r\n"
    "\t\terror(换成回车换行(errorstr)) \r\n"
    "\tend\r\n"
    "\t进入渲染() state,errorstr = xpcall(屏幕渲染 or 必须定义(\"屏幕渲染\"),debug.traceback)\r\n"
    "\tif(not state)then\r\n"
    "\t\terror(换成回车换行(errorstr))\r\n"
    "\tend\r\n"
    "end";

int enter_render_half(lua_State*) {
  script::rename_watched_call("屏幕渲染");
  return 0;
}

// One frame; false when it failed (the failure is reported here and ends
// the loop).
bool run_frame(lua_State* L) {
  engine::EngineState& state = engine::state();
  state.timing.frame_tick = platform::tick_ms();
  state.timing.frame_began = platform::precise_ms();
  if (state.rect_stale) {
    state.client_rect = state.window.client_rect();
    state.rect_stale = false;
  }
  take_cursor_for_frame();
  const int top = lua_gettop(L);
  bool ran = false;
  {
    script::WatchedCall watched("屏幕逻辑");
    ran = script::call_global(L, "vx_xpcall", 0, 0);
  }
  if (!ran) {
    script::error_check(L);
    lua_settop(L, top);
    return false;
  }
  lua_settop(L, top);
  clear_frame_input();
  present_frame();
  platform::sleep_precise_ms(state.timing.finish_frame(platform::precise_ms()));
  pump_window_messages();
  return true;
}

}  // namespace

FrameLoopEnd enter_frame_loop() {
  engine::EngineState& state = engine::state();
  lua_State* L = script::host().L;
  fill_close_query_slot();
  const int top = lua_gettop(L);
  const std::string chunk = textbase::gbk(kFrameChunk);
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "xpcall") == 0) {
    lua_pushcfunction(L, enter_render_half);
    lua_pcall(L, 1, 0, 0);
  }
  lua_settop(L, top);
  script::start_stuck_watch(L);

  state.timing.start(static_cast<float>(state.requested_rate), platform::precise_ms());
  while (!state.close_requested) {
    platform::WindowMessage message;
    if (state.messages.take(state.window, message)) {
      dispatch_window_message(message);
      continue;
    }
    if (!run_frame(L)) return FrameLoopEnd::script_error;
  }
  return FrameLoopEnd::window_closed;
}

}  // namespace vx::engine
