// The texture loader that every family uses, and the texture upload. Both
// need the rendering context current; they leave the new texture bound to
// GL_TEXTURE_2D and GL_UNPACK_ALIGNMENT at the value the upload used.
// Textures are never deleted here: they belong to whoever asked for them.
#pragma once
#include <cstdint>
#include <string_view>

namespace vx::engine {

struct TextureImage;

// Uploads width x height pixels of `format` (GL_BGR_EXT gets internal
// format 3, GL_BGRA_EXT 4, anything else itself) with the given unpack
// alignment, environment mode GL_MODULATE, the engine's texture filter for
// both the minifying and magnifying filter, no mipmaps and the default
// (repeat) wrap modes. Returns the texture name; 0 before the window (and
// its rendering context) exists.
uint32_t upload_texture(const void* pixels, uint32_t format, int width, int height, int alignment);
uint32_t upload_texture(const TextureImage& image);

// As upload_texture, with the size the driver stored for level 0 (0 x 0
// when it took no image).
struct StoredTexture {
  uint32_t name = 0;
  int width = 0;
  int height = 0;
};
StoredTexture upload_stored_texture(const void* pixels, uint32_t format, int width, int height, int alignment);

// Replaces all texels of a texture that upload_texture made with the same
// width, height and format, keeping its storage (and name); sets alignment,
// environment mode and filter as that upload would now, and leaves it bound.
void refill_texture(uint32_t texture, const void* pixels, uint32_t format, int width, int height, int alignment);

// The texture loader: image-file bytes (BMP, TGA, PNG, JPEG, GIF, ICO) and a
// colour key (0 = none) to a texture; 0 when the bytes give none. See
// texture_image.h for the pixel rules.
uint32_t load_texture(std::string_view bytes, uint32_t colour_key);

// An opaque white width x height texture (internal format 3); 0 for sizes
// below 1 or out of limits.
uint32_t blank_texture(int width, int height);

}  // namespace vx::engine
