// Script functions of the text input box.
#include "script/families.h"

namespace vx {

script::ScriptFunctions input_box_functions() { return {}; }

}  // namespace vx
