#include "text/bitmap_texture.h"

#include <GL/gl.h>

#include "engine/texture.h"
#include "engine/texture_image.h"

namespace vx::text {

// In memory every pixel reads B, G, R, A: the BMP's own texels, which go up
// as they are.
uint32_t upload_bitmap_texture(const ArgbPixels& bottom_up) {
  if (bottom_up.empty()) return 0;
  return upload_texture(bottom_up.pixels.data(), kGlBgra, bottom_up.width, bottom_up.height, 4);
}

void refill_bitmap_texture(uint32_t texture, const ArgbPixels& bottom_up) {
  refill_texture(texture, bottom_up.pixels.data(), kGlBgra, bottom_up.width, bottom_up.height, 4);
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
