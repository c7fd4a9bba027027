#include "platform/gl_library.h"

#include <GL/gl.h>

#include "libload/lazy_library.h"

namespace vx::platform {
namespace {

// GLVND's library of GL functions; libGL where there is no GLVND.
libload::LazyLibrary gl({"libOpenGL.so.0", "libGL.so.1"}, true);

void* gl_function(const char* name) { return gl.function(name); }

}  // namespace

bool load_gl_library() { return gl.load(); }

}  // namespace vx::platform

#define VX_GL_FUNCTION(ret, name, params, args) VX_FORWARD(vx::platform::gl_function, ret, name, params, args)
#include "platform/gl_entry_points.inc"
