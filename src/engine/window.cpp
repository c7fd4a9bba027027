#include "engine/window.h"

namespace vx {

void shut_down_window() {}

}  // namespace vx
