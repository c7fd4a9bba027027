/*
 * Sets up the fixed-function state and projection that drawing relies on, plus thin wrappers for
 * unpack alignment and glGetString.
 */
#include "gl/state.h"

#include <GL/gl.h>

namespace vx::gl {
namespace {

constexpr GLenum kColorSum = 0x8458;  // GL_COLOR_SUM_EXT

}  // namespace

void set_fixed_state() {
  glEnable(GL_TEXTURE_2D);
  glEnable(kColorSum);
  glEnable(GL_ALPHA_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void set_projection(int width, int height) {
  glLoadIdentity();
  glViewport(0, 0, width, height);
  // Swapping bottom and top in glOrtho puts y = 0 at the window's top edge.
  glOrtho(0, width, height, 0, -1, 1);  // window pixels, y down
}

void set_unpack_alignment(int alignment) { glPixelStorei(GL_UNPACK_ALIGNMENT, alignment); }

const char* gl_string(uint32_t name) {
  return reinterpret_cast<const char*>(glGetString(static_cast<GLenum>(name)));
}

}  // namespace vx::gl
