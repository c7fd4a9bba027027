// Script functions that run chunks out of the two script stores.
#pragma once
#include <lua.hpp>

namespace vx::boot {

// Libdofile(name): the library store's class file, under its note + name.
int libdofile(lua_State* L);
// requireL(name): the game script store's script, under its name.
int require_l(lua_State* L);
// Packaged mode: require runs game scripts through requireL; "ffi" still
// loads the ffi module, and the standard require stays as require_.
void install_require_override(lua_State* L);

}  // namespace vx::boot
