/*
 * Holds the process's single ScriptHost in a module instance; destroying the host closes its Lua
 * state if one was set.
 */
#include "script/script_host.h"

#include <lua.hpp>

#include "platform/module_instance.h"

namespace vx::script {
namespace {

platform::ModuleInstance<ScriptHost> g_host;

}  // namespace

ScriptHost::~ScriptHost() {
  if (L) lua_close(L);
}

ScriptHost& host() { return g_host.get(); }

void create_host() { g_host.create(); }

void destroy_host() { g_host.destroy(); }

}  // namespace vx::script
