// Script functions of bitmap-font text objects.
#include "script/families.h"

namespace vx {

script::ScriptFunctions bitmap_font_functions() { return {}; }

}  // namespace vx
