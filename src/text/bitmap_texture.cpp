#include "text/bitmap_texture.h"

#include "engine/texture.h"
#include "engine/texture_image.h"

namespace vx::text {

// In memory every pixel reads B, G, R, A: the BMP's own texels, which go up
// as they are.
engine::StoredTexture upload_bitmap_texture(const codec::ArgbPixels& bottom_up) {
  if (bottom_up.empty()) return {};
  return engine::upload_stored_texture(bottom_up.pixels.data(), engine::kGlBgra, bottom_up.width, bottom_up.height, 4);
}

void refill_bitmap_texture(uint32_t texture, const codec::ArgbPixels& bottom_up) {
  engine::refill_texture(texture, bottom_up.pixels.data(), engine::kGlBgra, bottom_up.width, bottom_up.height, 4);
}

}  // namespace vx::text
