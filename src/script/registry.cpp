/*
 * Registers native script functions as Lua globals, each beside a "__PROC_PTR_" global holding the
 * native address as an integer. register_family converts each UTF-8 name to GBK and, while result
 * checks are on, registers checked_call as a closure whose light-userdata upvalue points at the
 * table row, so the table must stay alive as long as the state can call it. The check setting
 * comes from the build mode or VX_CHECK_RESULTS, and set_result_checks changes it only for later
 * registrations.
 */
#include "script/registry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textbase/encoding.h"

namespace vx::script {
namespace {

#ifdef NDEBUG
constexpr bool kAssertions = false;
#else
constexpr bool kAssertions = true;
#endif

bool& result_checks() {
  // Initialised on the first call, so the environment variable is read only once per process.
  static bool on = kAssertions || std::getenv("VX_CHECK_RESULTS") != nullptr;
  return on;
}

void register_entry(lua_State* L, const std::string& name, lua_CFunction entry, int upvalues, lua_CFunction function) {
  lua_pushcclosure(L, entry, upvalues);
  lua_setfield(L, LUA_GLOBALSINDEX, name.c_str());
  lua_pushinteger(L, static_cast<lua_Integer>(reinterpret_cast<intptr_t>(function)));
  lua_setfield(L, LUA_GLOBALSINDEX, ("__PROC_PTR_" + name).c_str());
}

[[noreturn]] void result_mismatch(const ScriptFunction& f, int returned, int pushed) {
  std::fprintf(stderr, "script function %s declares %d result%s%s but returned %d with %d pushed\n", f.name,
               f.results.count(), f.results.count() == 1 ? "" : "s", f.results.may_give_none() ? " or none" : "",
               returned, pushed);
  std::abort();
}

// Calls the function of the table entry in upvalue 1 and checks its results.
int checked_call(lua_State* L) {
  const auto& f = *static_cast<const ScriptFunction*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int base = lua_gettop(L);
  const int returned = f.function(L);
  // Counts the stack growth: with two arguments (base 2), a function that pushes one value and
  // returns 1 leaves top 3, so pushed is 1 and matches.
  const int pushed = lua_gettop(L) - base;
  if (returned != pushed || !f.results.allows(returned)) result_mismatch(f, returned, pushed);
  return returned;
}

}  // namespace

void register_function(lua_State* L, std::string_view gbk_name, lua_CFunction function) {
  register_entry(L, std::string(gbk_name), function, 0, function);
}

void register_family(lua_State* L, ScriptFunctions family) {
  for (const ScriptFunction& f : family) {
    if (!result_checks()) {
      register_function(L, textbase::utf8_to_gbk(f.name), f.function);
      continue;
    }
    lua_pushlightuserdata(L, const_cast<ScriptFunction*>(&f));
    register_entry(L, textbase::utf8_to_gbk(f.name), checked_call, 1, f.function);
  }
}

void set_result_checks(bool on) { result_checks() = on; }

}  // namespace vx::script
