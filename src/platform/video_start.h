// Starting SDL's video with the engine's handlers for X's protocol errors
// and for the loss of the display in place (x_errors.h, display_loss.h).
#pragma once

namespace vx::platform {

// SDL_InitSubSystem(SDL_INIT_VIDEO) with the handlers installed; false when
// SDL's video does not start, or starts only on a driver that shows nothing
// (offscreen, dummy) that SDL_VIDEODRIVER did not ask for.
bool start_video();

// Whether the environment names a display SDL's video can open (DISPLAY or
// WAYLAND_DISPLAY, not empty).
bool display_named();

}  // namespace vx::platform
