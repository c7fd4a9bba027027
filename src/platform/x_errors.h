// Protocol errors of the X server (a request X refuses, such as a window
// size it cannot hold). Xlib's default handler ends the process on the
// first one, from inside whatever call made it; the engine instead lets the
// call fail and carries on.
#pragma once

namespace vx::platform {

// Installs the handler where Xlib is used (see use_xlib). start_video() calls
// it around every start of SDL's video.
void keep_running_on_x_errors();

}  // namespace vx::platform
