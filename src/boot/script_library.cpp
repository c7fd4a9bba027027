/*
 * Lists the start-up script families as pairs of a reference key and a function-list getter, in
 * one fixed order, and registers every family's functions into a Lua state in that order before
 * error reporting starts.
 */
#include "boot/script_library.h"

#include "engine/families.h"
#include "image/families.h"
#include "pack/families.h"
#include "script/error_report.h"
#include "script/families.h"
#include "sound/families.h"
#include "text/families.h"
#include "util/families.h"

namespace vx::boot {

std::span<const ScriptFamily> startup_families() {
  // A function-local static array, built once on the first call; the returned span points into it
  // for the whole run.
  static const ScriptFamily families[] = {
      {"engine", engine::engine_core_functions},
      {"bitmap_font", text::bitmap_font_functions},
      {"animation_pack", pack::animation_pack_functions},
      {"texture_text", text::texture_text_functions},
      {"input_box", text::input_box_functions},
      {"utility", util::utility_functions},
      {"image", image::image_functions},
      {"pack_file", pack::pack_file_functions},
      {"gl", engine::gl_functions},
      {"map", pack::map_functions},
      {"error", script::error_functions},
      {"sound", sound::sound_start_functions},
  };
  return families;
}

void register_all_families(lua_State* L) {
  for (const ScriptFamily& family : startup_families()) script::register_family(L, family.functions());
  // Error reporting is started only once every family has been registered.
  script::start_error_reporting();
}

}  // namespace vx::boot
