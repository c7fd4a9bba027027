// The script-function families of the image module (boot/families.cpp
// registers them at start-up).
#pragma once
#include "script/registry.h"

namespace vx::image {

script::ScriptFunctions image_functions();  // image objects (18)

}  // namespace vx::image
