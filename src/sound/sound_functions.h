// The sound script functions. BASS_Init is registered at start-up (the
// family sound_start_functions(), script/families.h) and registers the
// others when a script calls it.
#pragma once
#include <lua.hpp>

#include "script/registry.h"

namespace vx::sound {

// The sixteen functions BASS_Init registers, in registration order.
script::ScriptFunctions sound_functions();

}  // namespace vx::sound
