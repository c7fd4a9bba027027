// Script functions of animation packs.
#include "script/families.h"

namespace vx {

script::ScriptFunctions animation_pack_functions() { return {}; }

}  // namespace vx
