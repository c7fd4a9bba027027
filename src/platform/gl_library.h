// OpenGL, opened with the game window's context rather than at exec (see
// libload/lazy_library.h). The engine calls GL under the functions' own
// names; src/platform/gl_entry_points.inc lists the ones it uses
// (scripts/gen_gl_entry_points.py writes it).
#pragma once

namespace vx::platform {

// Opens the system's OpenGL library, its symbols global so that scripts
// reach GL through LuaJIT's ffi.C once the window exists; false when it
// cannot be opened.
bool load_gl_library();

}  // namespace vx::platform
