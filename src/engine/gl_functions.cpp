// OpenGL pass-through script functions.
#include "script/families.h"

namespace vx {

script::ScriptFunctions gl_functions() { return {}; }

}  // namespace vx
