// Script functions of the engine core: window, frame loop, input, textures.
#include "script/families.h"

namespace vx {

script::ScriptFunctions engine_core_functions() { return {}; }

}  // namespace vx
