#include "sound/sound_functions.h"

namespace vx {

int bass_init(lua_State* L) { return 0; }

}  // namespace vx
