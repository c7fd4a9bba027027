// The script utility library.
#include "script/families.h"

namespace vx {

script::ScriptFunctions utility_functions() { return {}; }

}  // namespace vx
