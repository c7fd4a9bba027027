// What Windows-made scripts expect of Windows, installed into the script
// state at start-up, before any game code runs:
// - the ffi functions that take C type text read it with the Windows data
//   model (see type_text.h), ffi.os and jit.os read "Windows" and
//   ffi.abi("win") is true;
// - ffi.load maps every Windows library name to libGL/libGLU or to our
//   compatibility library (loaded globally, so ffi.C finds its functions
//   too); a function a script declares but nothing provides resolves to a
//   stand-in whose call is a script error naming the function and its
//   library, so modules that bind all their functions at load still load;
// - require("ffi"), package.loaded.ffi and package.preload.ffi give that
//   one module;
// - VX_WINDOWS_TRACE=1 writes each Windows function's name to standard
//   error on its first call, marking those not provided.
// VX_WINDOWS_FFI=0 in the environment leaves the state as LuaJIT made it.
#pragma once
#include <lua.hpp>

#include <string>

namespace vx::compat {

// False when the setting turned the layer off.
bool windows_layer_enabled();

// Installs the layer into L (nothing when it is turned off). False, with
// the reason in `error` and L as it was, when the layer could not be
// installed: the caller must not run Windows-made scripts on plain ffi.
bool install_windows_layer(lua_State* L, std::string& error);

}  // namespace vx::compat
