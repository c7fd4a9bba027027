// Script functions of textures: loadimg, loadimg_add, C_置纹理质量, C_截图.
#include "engine/engine_functions.h"

namespace vx {

script::ScriptFunctions texture_script_functions() { return {}; }

}  // namespace vx
