// Texture creation and upload. Every upload first sets the unpack alignment
// it was given and binds the texture; the texture is left bound to
// GL_TEXTURE_2D and the unpack alignment at that value.
#pragma once
#include <cstdint>

#include "gl/names.h"

namespace vx::gl {

inline constexpr uint32_t kNearest = 0x2600;  // GL_NEAREST
inline constexpr uint32_t kAlpha = 0x1906;    // GL_ALPHA

// Rows of unsigned-byte pixels in `format` (a GL pixel format), each row
// padded to `alignment` bytes.
struct Pixels {
  const void* data = nullptr;
  uint32_t format = 0;
  int32_t width = 0;
  int32_t height = 0;
  int alignment = 4;
};

// How a new texture samples: `filter` for minifying and magnifying; with
// `modulate` the texture environment is set to GL_MODULATE (a setting of the
// context, not of the texture); with `clamp` both wrap modes are GL_CLAMP,
// else they stay repeat. No mipmaps.
struct Sampling {
  uint32_t filter = kNearest;
  bool modulate = true;
  bool clamp = false;
};

// A new texture holding `pixels` with the given internal format.
Texture create_texture(const Pixels& pixels, int32_t internal_format, const Sampling& sampling);

// Width and height of a texture's level 0 as the driver stored it: 0 x 0
// when it took no image (a size over its limit, say).
struct TextureSize {
  int32_t width = 0;
  int32_t height = 0;
};

// As create_texture, with the size the driver stored.
struct StoredTexture {
  Texture texture;
  TextureSize size;
};
StoredTexture create_stored_texture(const Pixels& pixels, int32_t internal_format, const Sampling& sampling);

// Replaces all texels of a texture of the same size and format, keeping its
// storage and name; sets alignment, environment mode and filter as
// create_texture would.
void refill_texture(uint32_t texture, const Pixels& pixels, const Sampling& sampling);

// Writes `pixels` into a part of a texture, from texel (x, y).
void upload_part(uint32_t texture, int32_t x, int32_t y, const Pixels& pixels);

// A level-0 parameter (GL_TEXTURE_WIDTH and the like) of the bound texture.
int32_t bound_texture_parameter(uint32_t name);

// Largest texture side the driver takes; 2048 when it says none.
int32_t max_texture_size();

}  // namespace vx::gl
