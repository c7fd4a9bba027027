/* The floor of a script-function call: a plain Lua host on the engine's own
 * LuaJIT (the same static build), with a one-line Lua C function `bare` that
 * reads one number and returns a boolean, as the engine's cheapest script
 * functions do. Runs the Lua file it is given, which times `bare` with the
 * same loops the call benchmarks run in the engine.
 * Usage: lua_call_floor FILE.lua */
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <stdio.h>

static int bare(lua_State* L) {
  lua_pushboolean(L, lua_tointeger(L, 1) == 65);
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: lua_call_floor FILE.lua\n");
    return 2;
  }
  lua_State* L = luaL_newstate();
  if (!L) return 1;
  luaL_openlibs(L);
  lua_pushcfunction(L, bare);
  lua_setglobal(L, "bare");
  int failed = luaL_dofile(L, argv[1]);
  if (failed) fprintf(stderr, "lua_call_floor: %s\n", lua_tostring(L, -1));
  lua_close(L);
  return failed ? 1 : 0;
}
