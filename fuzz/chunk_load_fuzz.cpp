// libFuzzer target: any bytes as a chunk the engine loads (source or
// LuaJIT bytecode), loaded but not run; a dump of valid layout mutated by
// the fuzzer reaches LuaJIT's reader only when the layout check passes.
#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/bytecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static lua_State* L = [] {
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    return state;
  }();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vx::script::load_checked(L, bytes, "@fuzz", nullptr);
  lua_settop(L, 0);
  lua_gc(L, LUA_GCSTEP, 0);
  return 0;
}
