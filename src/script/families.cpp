#include "script/families.h"

#include "script/error_report.h"

namespace vx::script {

void register_all_families(lua_State* L) {
  register_family(L, engine_core_functions());
  register_family(L, bitmap_font_functions());
  register_family(L, animation_pack_functions());
  register_family(L, texture_text_functions());
  register_family(L, input_box_functions());
  register_family(L, utility_functions());
  register_family(L, image_functions());
  register_family(L, pack_file_functions());
  register_family(L, gl_functions());
  register_family(L, map_functions());
  register_family(L, error_functions());
  start_error_reporting();
}

}  // namespace vx::script
