// Script functions of image objects.
#include "script/families.h"

namespace vx {

script::ScriptFunctions image_functions() { return {}; }

}  // namespace vx
