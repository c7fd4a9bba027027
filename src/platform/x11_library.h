// Xlib, which SDL's X11 video driver has opened: the engine's own few Xlib
// calls (the window's name, the pointer's position, the error handlers) are
// forwarded to that library (see libload/lazy_library.h), so it is not
// loaded at exec, nor at all under another video driver.
#pragma once

namespace vx::platform {

// Whether the Xlib calls may be made: SDL's video runs on X11, or has not
// started while an X display is named (DISPLAY) and Xlib loads.
bool use_xlib();

}  // namespace vx::platform
