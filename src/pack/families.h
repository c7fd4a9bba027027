// The script-function families of the pack module (boot/families.cpp registers
// them at start-up).
#pragma once
#include "script/registry.h"

namespace vx::pack {

script::ScriptFunctions animation_pack_functions();  // animation packs (2)
script::ScriptFunctions pack_file_functions();       // pack files (10)
script::ScriptFunctions map_functions();             // map data (4)

}  // namespace vx::pack
