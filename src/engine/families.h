// The script-function families of the engine core (boot/families.cpp registers
// them at start-up).
#pragma once
#include "script/registry.h"

namespace vx::engine {

script::ScriptFunctions engine_core_functions();  // window, frame, input, textures (25)
script::ScriptFunctions gl_functions();           // OpenGL pass-through (5)

}  // namespace vx::engine
