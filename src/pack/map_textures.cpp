#include "pack/map_textures.h"

#include <GL/gl.h>

#include "engine/texture.h"

namespace vx {

const MapTextures& map_textures() {
  static const MapTextures textures{
      [](std::string_view image) { return load_texture(image, 0); },
      [](uint32_t texture) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
      },
  };
  return textures;
}

}  // namespace vx
