// Texture of a rendered text bitmap, made exactly as the texture loader
// makes one from the bitmap saved as a 32-bit BMP: rows bottom-up, BGRA
// with alpha, through the engine's texture upload (its filter, GL_MODULATE,
// left bound).
#pragma once
#include <cstdint>

#include "text/argb_pixels.h"

namespace vx::text {

// The new texture's name, 0 for an empty bitmap.
uint32_t upload_bitmap_texture(const ArgbPixels& bitmap);

// Largest texture side the driver takes (a bitmap is cut to it).
int32_t max_texture_size();

}  // namespace vx::text
