// Script functions of texture text.
#include "script/families.h"

namespace vx {

script::ScriptFunctions texture_text_functions() { return {}; }

}  // namespace vx
