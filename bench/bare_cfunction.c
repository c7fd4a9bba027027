/* The floor of a script-function call: a Lua C function that reads one
 * number argument and returns a boolean, as the engine's cheapest script
 * functions do. Loaded by the call benchmarks with package.loadlib:
 *   local bare = package.loadlib(PATH, "bench_bare_cfunction")()   -- bare(65) -> true */
#include <lua.h>

static int bare(lua_State* L) {
  lua_pushboolean(L, lua_tointeger(L, 1) == 65);
  return 1;
}

int bench_bare_cfunction(lua_State* L) {
  lua_pushcfunction(L, bare);
  return 1;
}
