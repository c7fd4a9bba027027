#include "script/registry.h"

#include <cstdint>
#include <string>

#include "platform/encoding.h"

namespace vx::script {

void register_function(lua_State* L, std::string_view gbk_name, lua_CFunction function) {
  std::string name(gbk_name);
  lua_pushcclosure(L, function, 0);
  lua_setfield(L, LUA_GLOBALSINDEX, name.c_str());
  lua_pushinteger(L, static_cast<lua_Integer>(reinterpret_cast<intptr_t>(function)));
  lua_setfield(L, LUA_GLOBALSINDEX, ("__PROC_PTR_" + name).c_str());
}

void register_family(lua_State* L, ScriptFunctions family) {
  for (const ScriptFunction& f : family) register_function(L, utf8_to_gbk(f.name), f.function);
}

}  // namespace vx::script
