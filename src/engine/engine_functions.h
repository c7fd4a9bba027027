// The engine-core family is assembled from one table per area, each
// defined in that area's binding file.
#pragma once
#include "script/registry.h"

namespace vx::engine {

script::ScriptFunctions window_script_functions();   // window_functions.cpp
script::ScriptFunctions frame_script_functions();    // frame_functions.cpp
script::ScriptFunctions input_script_functions();    // input_functions.cpp
script::ScriptFunctions texture_script_functions();  // texture_functions.cpp

}  // namespace vx::engine
