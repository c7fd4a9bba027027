// Bitmaps as textures: what a bitmap uploads, and its upload through the
// engine's texture loader.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/texture_image.h"

namespace vx::image {

class Bitmap;

// The texture a bitmap's BMP encoding would give without colour key (internal
// format 4 when it has alpha, else 3); nullopt for an empty bitmap.
std::optional<engine::TextureImage> texture_image(const Bitmap& bitmap);

// A bitmap as a texture, as its BMP encoding would load: row 0 is the
// bitmap's bottom row, internal format 4 with alpha, else 3. 0 for an empty
// bitmap.
uint32_t texture_from_bitmap(const Bitmap& bitmap);

}  // namespace vx::image
