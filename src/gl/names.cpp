/*
 * Releases a GL texture name; name 0 makes no GL call.
 */
#include "gl/names.h"

#include <GL/gl.h>

namespace vx::gl {

void delete_texture(uint32_t name) {
  if (!name) return;
  const GLuint texture = name;
  glDeleteTextures(1, &texture);
}

}  // namespace vx::gl
