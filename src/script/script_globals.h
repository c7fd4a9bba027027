// Globals every game relies on: the class helper and the empty event
// functions the engine calls on focus and resize.
#pragma once
#include <lua.hpp>

#include <string_view>

namespace vx::script {

// Runs the class-helper chunk under `chunk_name`, defining the global class.
bool define_class_helper(lua_State* L, std::string_view chunk_name);

// Defines 屏幕获得焦点, 屏幕失去焦点 and 窗口大小被改变 as empty functions.
bool define_empty_event_functions(lua_State* L);

}  // namespace vx::script
