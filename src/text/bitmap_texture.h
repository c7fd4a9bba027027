// Texture of a rendered text bitmap, made exactly as the texture loader
// makes one from the bitmap saved as a 32-bit BMP: rows bottom-up, BGRA
// with alpha, through the engine's texture upload (its filter, GL_MODULATE,
// left bound). The bitmap is drawn bottom-up in the first place, so its
// bytes go to the driver as they are.
#pragma once
#include <cstdint>

#include "codec/argb_pixels.h"
#include "engine/texture.h"

namespace vx::text {

// The new texture and the size the driver stored; name 0 for an empty
// bitmap. `bottom_up` holds the bitmap's bottom row first (as
// canvas_rows(..., true) draws it).
engine::StoredTexture upload_bitmap_texture(const codec::ArgbPixels& bottom_up);

// Puts a bitmap of the texture's own size into a texture that
// upload_bitmap_texture made, in place.
void refill_bitmap_texture(uint32_t texture, const codec::ArgbPixels& bottom_up);

}  // namespace vx::text
