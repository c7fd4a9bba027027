// Start-up in the two run modes and the final shut down.
#pragma once
#include <lua.hpp>

#include <string>
#include <string_view>

#include "script/registry.h"

namespace vx {

// Debug mode: libraries from the library file (GBK path), then main.lua.
void debug_start(const std::string& library_file);

// Packaged mode: the bundle appended to our own executable, then "main".
void packaged_start();

// The script host's own functions each mode registers after the families
// (print, 调试输出 and Libdofile; requireL and Libdofile).
script::ScriptFunctions debug_mode_functions();
script::ScriptFunctions packaged_mode_functions();

// The process's exit status: 1 once a script error has been reported, 0 for
// a normal end.
int exit_status();

// Closes the window if there is one and exits the process with exit_status().
[[noreturn]] void shut_down();

// Loads one library piece: runs its Lib_Main_ chunk and files its class
// files in the library store.
void load_library_piece(lua_State* L, std::string_view bytes);

}  // namespace vx
