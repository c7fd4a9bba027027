/*
 * Provides the handlers that the engine window procedure raises through the event table. Each one
 * runs or calls a game-defined global, with its name converted to GBK, under the stuck-script
 * watch, then restores the stack top; this drops errors along with anything else the call left.
 * fill_window_event_slots and fill_close_query_slot put the handlers into engine::state().events.
 */
#include "engine/event_table.h"

#include <lua.hpp>

#include "engine/engine_state.h"
#include "engine/window.h"
#include "textbase/encoding.h"
#include "script/lua_state.h"
#include "script/script_host.h"
#include "script/stuck_watch.h"

namespace vx::engine {
namespace {

// Runs a call text; a failure's message is dropped.
void run_ignoring_errors(const char* utf8_name, std::string_view utf8_text) {
  lua_State* L = script::host().L;
  // Without a script state the handler does nothing.
  if (!L) return;
  script::WatchedCall watched(utf8_name);
  const int top = lua_gettop(L);
  script::run_text(L, textbase::gbk(utf8_text));
  lua_settop(L, top);
}

}  // namespace

void raise_focus_gained() { run_ignoring_errors("屏幕获得焦点", "屏幕获得焦点()"); }

void raise_focus_lost() { run_ignoring_errors("屏幕失去焦点", "屏幕失去焦点()"); }

void raise_resized(int width, int height) {
  // The projection follows the new size before the script hears of it, even when there is no
  // script state.
  set_projection(width, height);
  lua_State* L = script::host().L;
  if (!L) return;
  const int top = lua_gettop(L);
  lua_pushinteger(L, width);
  lua_pushinteger(L, height);
  script::WatchedCall watched("窗口大小被改变");
  script::call_global(L, textbase::gbk("窗口大小被改变"), 2, 0);
  lua_settop(L, top);
  // The game defines G_vxEngine; anything but a table cannot take the fields.
  script::get_global(L, "G_vxEngine");
  if (lua_istable(L, -1)) {
    lua_pushnumber(L, width);
    lua_setfield(L, -2, "width");
    lua_pushnumber(L, height);
    lua_setfield(L, -2, "height");
  }
  lua_settop(L, top);
}

bool ask_close() {
  lua_State* L = script::host().L;
  if (!L) return true;
  const int top = lua_gettop(L);
  // A failed call leaves its message as the result, which counts as true.
  script::WatchedCall watched("屏幕关闭");
  script::call_global(L, textbase::gbk("屏幕关闭"), 0, 1);
  // Only an explicit false forbids closing; nil, which is what a function that returns nothing
  // leaves, allows it.
  const bool answer = lua_isnil(L, -1) || lua_toboolean(L, -1);
  lua_settop(L, top);
  return answer;
}

void fill_window_event_slots() {
  EventTable& events = engine::state().events;
  events.focus_gained = raise_focus_gained;
  events.focus_lost = raise_focus_lost;
  events.resized = raise_resized;
}

void fill_close_query_slot() { engine::state().events.close_query = ask_close; }

}  // namespace vx::engine
