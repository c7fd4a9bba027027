#include "text/bitmap_texture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

namespace vx::text {

uint32_t upload_bitmap_texture(const ArgbPixels& bitmap) {
  if (bitmap.empty()) return 0;
  // The BMP's bottom row comes first; in memory each ARGB word is B, G, R, A.
  std::vector<uint32_t> rows(bitmap.pixels.size());
  const size_t w = static_cast<size_t>(bitmap.width);
  for (int32_t y = 0; y < bitmap.height; ++y)
    std::memcpy(&rows[static_cast<size_t>(bitmap.height - 1 - y) * w], &bitmap.pixels[static_cast<size_t>(y) * w],
                w * sizeof(uint32_t));
  GLuint texture = 0;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, 4, bitmap.width, bitmap.height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, rows.data());
  return texture;
}

int32_t max_texture_size() {
  static GLint size = 0;
  if (size <= 0) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    if (size <= 0) return 2048;
  }
  return size;
}

}  // namespace vx::text
