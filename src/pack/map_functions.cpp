// Script functions of map data.
#include "script/families.h"

namespace vx {

script::ScriptFunctions map_functions() { return {}; }

}  // namespace vx
