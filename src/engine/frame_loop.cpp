#include "engine/frame_loop.h"

namespace vx {

// The window module provides the loop; without a window there is none.
void enter_frame_loop() {}

}  // namespace vx
