/*
 * Turns raw pixels, image-file bytes or a blank size into OpenGL textures under the engine's
 * state. Every path first checks that the window exists and returns no texture without one. It
 * then passes pixels, format, size and alignment to the gl helpers with engine_sampling. File and
 * blank textures are first worked out as TextureImage values.
 */
#include "engine/texture.h"

#include "engine/engine_state.h"
#include "engine/texture_image.h"
#include "gl/texture_upload.h"

namespace vx::engine {
namespace {

// Maps GL_BGR_EXT to 3 components and GL_BGRA_EXT to 4; for example kGlRgba (0x1908) passes
// through as 0x1908.
int32_t internal_format_of(uint32_t format) {
  return format == kGlBgr ? 3 : format == kGlBgra ? 4 : static_cast<int32_t>(format);
}

// What every upload sets: GL_MODULATE and the engine's current texture filter.
gl::Sampling engine_sampling() { return {engine::state().texture_filter, true, false}; }

// The new texture goes to the caller, who owns it.
uint32_t upload(const void* pixels, uint32_t format, int32_t internal_format, int width, int height, int alignment) {
  if (!engine::state().window.exists()) return 0;  // no rendering context yet
  return gl::create_texture({pixels, format, width, height, alignment}, internal_format, engine_sampling()).take();
}

}  // namespace

uint32_t upload_texture(const void* pixels, uint32_t format, int width, int height, int alignment) {
  return upload(pixels, format, internal_format_of(format), width, height, alignment);
}

StoredTexture upload_stored_texture(const void* pixels, uint32_t format, int width, int height, int alignment) {
  if (!engine::state().window.exists()) return {};  // no rendering context yet
  gl::StoredTexture stored = gl::create_stored_texture({pixels, format, width, height, alignment},
                                                       internal_format_of(format), engine_sampling());
  return {stored.texture.take(), stored.size.width, stored.size.height};
}

void refill_texture(uint32_t texture, const void* pixels, uint32_t format, int width, int height, int alignment) {
  // Name 0, which upload returns when there is no context, is skipped.
  if (!engine::state().window.exists() || texture == 0) return;
  gl::refill_texture(texture, {pixels, format, width, height, alignment}, engine_sampling());
}

// Uses the image's own internal format and alignment, for example 1 for stored TGA rows, instead
// of deriving them from the format.
uint32_t upload_texture(const TextureImage& image) {
  return upload(image.pixels.data(), image.format, image.internal_format, image.width, image.height,
                image.alignment);
}

uint32_t load_texture(std::string_view bytes, uint32_t colour_key) {
  auto image = texture_image(bytes, colour_key);
  // An image that gives nullopt (undecodable bytes, sizes out of limits) yields name 0, as does a
  // missing window.
  return image ? upload_texture(*image) : 0;
}

uint32_t blank_texture(int width, int height) {
  auto image = blank_texture_image(width, height);
  return image ? upload_texture(*image) : 0;
}

}  // namespace vx::engine
