// The script-library families, each defined by its subsystem's binding file.
#pragma once
#include <span>

#include "script/registry.h"

namespace vx::engine {
script::ScriptFunctions engine_core_functions();     // engine/: window, frame, input, textures (25)
script::ScriptFunctions gl_functions();              // engine/: OpenGL pass-through (5)
}  // namespace vx::engine

namespace vx::text {
script::ScriptFunctions bitmap_font_functions();     // text/: bitmap-font text objects (5)
script::ScriptFunctions texture_text_functions();    // text/: texture text (9)
script::ScriptFunctions input_box_functions();       // text/: text input box (13)
}  // namespace vx::text

namespace vx::pack {
script::ScriptFunctions animation_pack_functions();  // pack/: animation packs (2)
script::ScriptFunctions pack_file_functions();       // pack/: pack files (10)
script::ScriptFunctions map_functions();             // pack/: map data (4)
}  // namespace vx::pack

namespace vx::util {
script::ScriptFunctions utility_functions();         // util/: utility library (29)
}  // namespace vx::util

namespace vx::image {
script::ScriptFunctions image_functions();           // image/: image objects (18)
}  // namespace vx::image

namespace vx::sound {
script::ScriptFunctions sound_start_functions();     // sound/: BASS_Init, which registers the others
}  // namespace vx::sound

namespace vx {

script::ScriptFunctions error_functions();           // script/: C_Debug, C_是否翻译

namespace script {

// A family as registration and the script reference (docs/script-api.md,
// written by tools/script_api_doc) see it.
struct ScriptFamily {
  const char* key;  // the family's section in the reference
  ScriptFunctions (*functions)();
};

// The families registered at start-up, in registration order.
std::span<const ScriptFamily> startup_families();

// Registers all families in their fixed order and sets up error reporting.
void register_all_families(lua_State* L);

}  // namespace script
}  // namespace vx
