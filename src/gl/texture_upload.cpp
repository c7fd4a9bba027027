/*
 * Creates and refills 2D textures from pixel buffers. Each path binds the texture and sets unpack
 * alignment from Pixels, leaving both in place afterwards. create_texture wraps the new name in an
 * owning Texture at once, and create_stored_texture relies on the binding it leaves to ask the
 * driver for the stored size.
 */
#include "gl/texture_upload.h"

#include <GL/gl.h>

#include <utility>

namespace vx::gl {
namespace {

// Binds `texture` and sets what every upload sets.
void prepare(GLuint texture, int alignment, const Sampling& sampling) {
  // One filter serves both magnification and minification.
  const auto filter = static_cast<GLint>(sampling.filter);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glBindTexture(GL_TEXTURE_2D, texture);
  if (sampling.modulate) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  if (sampling.clamp) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  }
}

}  // namespace

Texture create_texture(const Pixels& pixels, int32_t internal_format, const Sampling& sampling) {
  GLuint name = 0;
  glGenTextures(1, &name);
  Texture texture(name);
  prepare(name, pixels.alignment, sampling);
  glTexImage2D(GL_TEXTURE_2D, 0, internal_format, pixels.width, pixels.height, 0, pixels.format, GL_UNSIGNED_BYTE,
               pixels.data);
  return texture;
}

StoredTexture create_stored_texture(const Pixels& pixels, int32_t internal_format, const Sampling& sampling) {
  Texture texture = create_texture(pixels, internal_format, sampling);  // leaves it bound
  // The size is the driver's level-0 width and height of the bound texture, read back rather than
  // taken from pixels.
  const TextureSize size{bound_texture_parameter(GL_TEXTURE_WIDTH), bound_texture_parameter(GL_TEXTURE_HEIGHT)};
  return {std::move(texture), size};
}

void refill_texture(uint32_t texture, const Pixels& pixels, const Sampling& sampling) {
  prepare(texture, pixels.alignment, sampling);
  // The upload starts at (0, 0) of the existing storage, so the pixels must fit the size the
  // texture already has.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels.width, pixels.height, pixels.format, GL_UNSIGNED_BYTE, pixels.data);
}

void upload_part(uint32_t texture, int32_t x, int32_t y, const Pixels& pixels) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, pixels.alignment);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, pixels.width, pixels.height, pixels.format, GL_UNSIGNED_BYTE, pixels.data);
}

int32_t bound_texture_parameter(uint32_t name) {
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, static_cast<GLenum>(name), &value);
  return value;
}

int32_t max_texture_size() {
  static GLint size = 0;
  // The limit is queried once and cached; a zero or failed answer returns 2048 without caching it,
  // so the next call asks again.
  if (size <= 0) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    if (size <= 0) return 2048;
  }
  return size;
}

}  // namespace vx::gl
