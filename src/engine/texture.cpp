#include "engine/texture.h"

#include <GL/gl.h>

#include "engine/engine_state.h"
#include "engine/texture_image.h"

namespace vx {
namespace {

GLint internal_format_of(uint32_t format) {
  return format == kGlBgr ? 3 : format == kGlBgra ? 4 : static_cast<GLint>(format);
}

// Binds `texture` and sets what every upload sets: unpack alignment,
// GL_MODULATE and the engine's current texture filter.
void prepare_upload(GLuint texture, int alignment) {
  const GLint filter = static_cast<GLint>(engine().texture_filter);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

uint32_t upload(const void* pixels, uint32_t format, GLint internal_format, int width, int height, int alignment) {
  if (!engine().window.exists()) return 0;  // no rendering context yet
  GLuint texture = 0;
  glGenTextures(1, &texture);
  prepare_upload(texture, alignment);
  glTexImage2D(GL_TEXTURE_2D, 0, internal_format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  return texture;
}

}  // namespace

uint32_t upload_texture(const void* pixels, uint32_t format, int width, int height, int alignment) {
  return upload(pixels, format, internal_format_of(format), width, height, alignment);
}

void refill_texture(uint32_t texture, const void* pixels, uint32_t format, int width, int height, int alignment) {
  if (!engine().window.exists() || texture == 0) return;
  prepare_upload(texture, alignment);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, pixels);
}

uint32_t upload_texture(const TextureImage& image) {
  return upload(image.pixels.data(), image.format, image.internal_format, image.width, image.height,
                image.alignment);
}

uint32_t load_texture(std::string_view bytes, uint32_t colour_key) {
  auto image = texture_image(bytes, colour_key);
  return image ? upload_texture(*image) : 0;
}

uint32_t texture_from_bitmap(const Bitmap& bitmap) {
  auto image = texture_image(bitmap);
  return image ? upload_texture(*image) : 0;
}

uint32_t blank_texture(int width, int height) { return load_texture(blank_bmp(width, height), 0); }

}  // namespace vx
