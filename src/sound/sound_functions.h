// The sound script functions. BASS_Init is registered at start-up and
// registers the others when a script calls it.
#pragma once
#include <lua.hpp>

namespace vx {

int bass_init(lua_State* L);

}  // namespace vx
