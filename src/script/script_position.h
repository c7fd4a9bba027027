// Where the running script is: the innermost script function with a line,
// as Lua's own error messages name it ("main.lua:12", `[string "main"]:3`).
#pragma once
#include <lua.hpp>

#include <string>

namespace vx::script {

// The chunk name (GBK, as the game gave it) and line; empty when no script
// function with line information is running.
std::string script_position(lua_State* L);

}  // namespace vx::script
