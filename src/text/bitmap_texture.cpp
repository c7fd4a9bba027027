#include "text/bitmap_texture.h"

#include <GL/gl.h>

#include "engine/texture.h"
#include "engine/texture_image.h"

namespace vx::text {

uint32_t upload_bitmap_texture(const ArgbPixels& bitmap) {
  if (bitmap.empty()) return 0;
  // The BMP's bottom row comes first. Its B, G, R, A texels go up as R, G,
  // B, A bytes (same texels, internal format 4), which drivers store
  // without converting.
  TextureImage image;
  image.format = kGlRgba;
  image.internal_format = 4;
  image.width = bitmap.width;
  image.height = bitmap.height;
  image.alignment = 4;
  image.pixels.resize(bitmap.pixels.size() * 4);
  uint8_t* out = image.pixels.data();
  for (int32_t y = bitmap.height - 1; y >= 0; --y) {
    const uint32_t* row = &bitmap.pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width)];
    for (int32_t x = 0; x < bitmap.width; ++x) {
      const uint32_t p = row[x];
      *out++ = static_cast<uint8_t>(p >> 16);
      *out++ = static_cast<uint8_t>(p >> 8);
      *out++ = static_cast<uint8_t>(p);
      *out++ = static_cast<uint8_t>(p >> 24);
    }
  }
  return upload_texture(image);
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
