#include "engine/texture.h"

#include <GL/gl.h>

#include "engine/engine_state.h"
#include "engine/texture_image.h"

namespace vx {
namespace {

uint32_t upload(const void* pixels, uint32_t format, GLint internal_format, int width, int height, int alignment) {
  if (!engine().window.exists()) return 0;  // no rendering context yet
  const GLint filter = static_cast<GLint>(engine().texture_filter);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexImage2D(GL_TEXTURE_2D, 0, internal_format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  return texture;
}

}  // namespace

uint32_t upload_texture(const void* pixels, uint32_t format, int width, int height, int alignment) {
  const GLint internal_format = format == kGlBgr ? 3 : format == kGlBgra ? 4 : static_cast<GLint>(format);
  return upload(pixels, format, internal_format, width, height, alignment);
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
