// Registration of script functions. Each family keeps a table of
// ScriptFunction with names written in UTF-8 in our sources; they are
// registered under their GBK bytes, each with its "__PROC_PTR_" twin holding
// the native entry point's address.
#pragma once
#include <lua.hpp>

#include <span>
#include <string_view>

namespace vx::script {

struct ScriptFunction {
  const char* name;  // UTF-8
  lua_CFunction function;
};

using ScriptFunctions = std::span<const ScriptFunction>;

// Registers one function under a GBK name; a later registration of the same
// name replaces the earlier one.
void register_function(lua_State* L, std::string_view gbk_name, lua_CFunction function);

// Registers every function of a family, in table order.
void register_family(lua_State* L, ScriptFunctions family);

}  // namespace vx::script
