/*
 * Walks frames outward from the innermost, skips frames without a current line such as C
 * functions, and formats the first as short_src:line.
 */
#include "script/script_position.h"

namespace vx::script {

std::string script_position(lua_State* L) {
  lua_Debug info;
  for (int level = 0; lua_getstack(L, level, &info); ++level) {
    if (lua_getinfo(L, "Sl", &info) && info.currentline > 0)
      return std::string(info.short_src) + ":" + std::to_string(info.currentline);
  }
  return "";
}

}  // namespace vx::script
