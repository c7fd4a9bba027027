/*
 * Lists the script-function families registered at start-up and registers them in the array's
 * order. After that it starts error reporting.
 */
#include "script/families.h"

#include "script/error_report.h"

namespace vx::script {

std::span<const ScriptFamily> startup_families() {
  // Each entry pairs a family name with the function that returns its table of script functions.
  static const ScriptFamily families[] = {
      {"engine", engine_core_functions},
      {"bitmap_font", bitmap_font_functions},
      {"animation_pack", animation_pack_functions},
      {"texture_text", texture_text_functions},
      {"input_box", input_box_functions},
      {"utility", utility_functions},
      {"image", image_functions},
      {"pack_file", pack_file_functions},
      {"gl", gl_functions},
      {"map", map_functions},
      {"error", error_functions},
      {"sound", sound_start_functions},
  };
  return families;
}

void register_all_families(lua_State* L) {
  for (const ScriptFamily& family : startup_families()) register_family(L, family.functions());
  // Runs after every family is registered, so the first error report after start-up takes the
  // message box.
  start_error_reporting();
}

}  // namespace vx::script
