// The game window and its rendering context.
#pragma once

namespace vx {

// Releases the rendering context and the window, in order, stopping at the
// first step that fails.
void shut_down_window();

}  // namespace vx
