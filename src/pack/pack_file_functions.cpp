// Script functions of pack files.
#include "script/families.h"

namespace vx {

script::ScriptFunctions pack_file_functions() { return {}; }

}  // namespace vx
