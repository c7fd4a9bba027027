// Script functions of the window: creation, title, display mode, position,
// client size, vertical sync and the two handles.
#include <cstdint>

#include "engine/engine_functions.h"
#include "engine/engine_state.h"
#include "engine/window.h"
#include "script/args.h"

namespace vx::engine {
namespace {

using namespace script;

int engine_create(lua_State* L) {
  WindowRequest request;
  request.title = arg_text(L, 1);
  request.frame_rate = arg_int(L, 2);
  request.width = arg_int(L, 3);
  request.height = arg_int(L, 4);
  request.show_cursor = arg_bool(L, 5);
  request.windowed = arg_bool(L, 6);
  request.caption = arg_bool(L, 7);
  request.icon_path = arg_text(L, 8);
  request.resizable = arg_bool(L, 9);
  create_engine_window(request);
  return 0;
}

int set_window_title(lua_State* L) {
  engine::state().window.set_title(arg_text(L, 1));
  return 0;
}

int set_window_mode(lua_State* L) {
  switch_display_mode(arg_bool(L, 1));
  return 0;
}

int set_window_position(lua_State* L) {
  engine::state().window.set_outer_position(arg_int(L, 1), arg_int(L, 2));
  return 0;
}

int get_client_size(lua_State* L) {
  push_int(L, engine::state().client_rect.width());
  push_int(L, engine::state().client_rect.height());
  return 2;
}

int is_engine_created(lua_State* L) {
  push_bool(L, engine::state().window_created);
  return 1;
}

int set_vertical_sync(lua_State* L) {
  engine::state().window.set_swap_interval(arg_bool(L, 1) ? 1 : 0);
  return 0;
}

int get_window_handle(lua_State* L) {
  push_int(L, static_cast<int64_t>(engine::state().window.native_handle()));
  return 1;
}

int get_lua_handle(lua_State* L) {
  push_int(L, static_cast<int64_t>(reinterpret_cast<intptr_t>(L)));
  return 1;
}

constexpr script::ScriptFunction kFunctions[] = {
    /// args: title: text, fps: integer, width: integer, height: integer, show_cursor: boolean, windowed: boolean,
    ///  caption: boolean, icon: text, resizable: boolean
    /// results: none
    /// zh: 创建游戏窗口（客户区 width×height，居中）与 OpenGL 环境，设定帧率；windowed 为 false 时切换为全屏，icon
    ///  为图标文件路径。
    /// en: Opens the centred game window with a width×height client area and its OpenGL context, sets the frame rate;
    ///  full screen unless windowed; icon is an .ico path.
    {"C_引擎_创建", engine_create, 0},
    /// args: title: text
    /// results: none
    /// zh: 设置窗口标题。
    /// en: Sets the window title.
    {"C_置窗口标题", set_window_title, 0},
    /// args: fullscreen: boolean
    /// results: none
    /// zh: 在全屏与窗口模式之间切换。
    /// en: Switches between full screen and windowed mode.
    {"C_置窗口模式", set_window_mode, 0},
    /// args: x: integer, y: integer
    /// results: none
    /// zh: 把窗口左上角移到屏幕坐标 (x, y)。
    /// en: Moves the window's top-left corner to screen position (x, y).
    {"C_置窗口位置", set_window_position, 0},
    /// args: –
    /// results: width: integer, height: integer
    /// zh: 取窗口客户区的宽和高。
    /// en: The width and height of the window's client area.
    {"C_取用户区宽高", get_client_size, 2},
    /// args: –
    /// results: boolean
    /// zh: 窗口是否已创建。
    /// en: Whether the window has been created.
    {"C_引擎是否创建", is_engine_created, 1},
    /// args: on: boolean
    /// results: none
    /// zh: 开启或关闭垂直同步。
    /// en: Turns vertical sync on or off.
    {"C_置垂直同步", set_vertical_sync, 0},
    /// args: –
    /// results: integer
    /// zh: 取窗口句柄（Linux 上为 X11 窗口号）。
    /// en: The window handle (the X11 window id on Linux).
    {"C_取窗口句柄", get_window_handle, 1},
    /// args: –
    /// results: integer
    /// zh: 取当前 Lua 状态机的地址。
    /// en: The address of the calling Lua state.
    {"C_取lua句柄", get_lua_handle, 1},
};

}  // namespace

script::ScriptFunctions window_script_functions() { return kFunctions; }

}  // namespace vx::engine
