// The error family: C_Debug and C_是否翻译 (boot/families.cpp registers it at
// start-up).
#pragma once
#include "script/registry.h"

namespace vx::script {

ScriptFunctions error_functions();

}  // namespace vx::script
