// The script-function families of the utility module (boot/families.cpp
// registers them at start-up).
#pragma once
#include "script/registry.h"

namespace vx::util {

script::ScriptFunctions utility_functions();  // utility library (29)

}  // namespace vx::util
