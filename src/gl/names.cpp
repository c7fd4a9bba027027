#include "gl/names.h"

#include <GL/gl.h>

namespace vx::gl {

void delete_texture(uint32_t name) {
  if (!name) return;
  const GLuint texture = name;
  glDeleteTextures(1, &texture);
}

void delete_display_list(uint32_t name) {
  if (name) glDeleteLists(name, 1);
}

}  // namespace vx::gl
