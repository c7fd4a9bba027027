// The frame loop: entered by start-up once the main script has opened the
// window; returns when the window is closed or a frame failed (the failure
// already reported). The caller decides how the process ends.
#pragma once

namespace vx::engine {

enum class FrameLoopEnd { window_closed, script_error };

// Puts the close query into the event table and runs the loop.
FrameLoopEnd enter_frame_loop();

}  // namespace vx::engine
