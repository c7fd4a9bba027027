// The frame loop: entered by start-up once the main script has opened the
// window; returns when the window is closed.
#pragma once

namespace vx {

// Puts the close query into the event table and runs the loop.
void enter_frame_loop();

}  // namespace vx
