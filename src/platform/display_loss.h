// Losing the X display (the server ends, the connection breaks) makes Xlib
// call its I/O error handler, whose default exits the process; the exit
// handlers would then close the window over the dead connection, and SDL
// waits there for an answer that never comes. Ours touches X no more: it
// writes out the game's open files, says what happened and ends the process
// at once (with the status of a close signal that was waiting, else 1).
#pragma once

namespace vx::platform {

// Installs the handler where Xlib is used (see use_xlib); start_video() calls
// it once SDL has opened the display.
void end_process_when_display_lost();

}  // namespace vx::platform
