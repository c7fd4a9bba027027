// The sound script functions. BASS_Init is registered at start-up (the
// family sound_start_functions(), boot/families.cpp) and registers the
// others when a script calls it.
#pragma once
#include <lua.hpp>

#include "script/registry.h"

namespace vx::sound {

// The family registered at start-up: BASS_Init alone.
script::ScriptFunctions sound_start_functions();

// The sixteen functions BASS_Init registers, in registration order.
script::ScriptFunctions sound_functions();

}  // namespace vx::sound
