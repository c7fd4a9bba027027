/*
 * Turns a non-empty bitmap into the engine's texture image and uploads it; an empty bitmap gives
 * nullopt and texture 0.
 */
#include "image/bitmap_texture.h"

#include "engine/texture.h"
#include "image/bitmap.h"

namespace vx::image {

std::optional<engine::TextureImage> texture_image(const Bitmap& bitmap) {
  if (bitmap.empty()) return std::nullopt;
  return engine::texture_image(bitmap.view(), bitmap.has_alpha());
}

uint32_t texture_from_bitmap(const Bitmap& bitmap) {
  auto image = texture_image(bitmap);
  return image ? engine::upload_texture(*image) : 0;
}

}  // namespace vx::image
