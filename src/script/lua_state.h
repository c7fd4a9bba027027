// The script state and the engine's ways to run script code. Each run
// returns true on success; on failure the error value is left on top of the
// stack, where the error check reads it. Nothing here reports an error.
#pragma once
#include <lua.hpp>

#include <string>
#include <string_view>

namespace vx::script {

// Creates the process's Lua state with the standard libraries and keeps it
// in the script host (host().L). With `convert_output` (the engine's run modes) what
// scripts write to standard output and error reaches them in the locale's
// encoding (console_output.h).
lua_State* create_state(bool convert_output = false);

// Loads source or LuaJIT bytecode under a chunk name ("Game" when empty) and
// calls it with no arguments and no results.
bool run_chunk(lua_State* L, std::string_view bytes, std::string_view chunk_name);
bool run_text(lua_State* L, std::string_view text);
// A file by GBK path, relative to the current directory.
bool run_file(lua_State* L, std::string_view gbk_path);
// Loads a file by GBK path as a chunk named "@" + the path as given; on
// success the function is on top of the stack. `mode` is the load mode of
// luaL_loadbufferx ("b", "t", "bt"; null for both).
bool load_file(lua_State* L, std::string_view gbk_path, const char* mode = nullptr);

void get_global(lua_State* L, std::string_view gbk_name);
void set_global(lua_State* L, std::string_view gbk_name);

// get global + lua_pcall with the arguments already pushed by the caller
// above the function; true when the call succeeded.
bool call_global(lua_State* L, std::string_view gbk_name, int nargs, int nresults);

}  // namespace vx::script
