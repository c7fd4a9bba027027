#include "script/script_host.h"

#include <lua.hpp>

#include <memory>

namespace vx::script {
namespace {

std::unique_ptr<ScriptHost> g_host;

}  // namespace

ScriptHost::~ScriptHost() {
  if (L) lua_close(L);
}

ScriptHost& host() {
  if (!g_host) g_host = std::make_unique<ScriptHost>();
  return *g_host;
}

void create_host() { g_host = std::make_unique<ScriptHost>(); }

void destroy_host() { g_host.reset(); }

}  // namespace vx::script
