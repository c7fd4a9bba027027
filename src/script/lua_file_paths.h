// Lua's own file functions with the engine's path function. Games written
// on Windows open files with `\` separators, in any letter case and with GBK
// names; io.open, io.lines, io.input, io.output, dofile, loadfile,
// os.remove, os.rename and the search of `require` for Lua files take such
// names as the engine's own file functions do, so "Data\\Hero.TXT" opens
// data/hero.txt. Chunk names and error messages keep the name the script
// passed.
#pragma once
#include <lua.hpp>

namespace vx::script {

// Replaces those functions in the state's standard libraries.
void route_lua_files_through_native_paths(lua_State* L);

}  // namespace vx::script
