#include "pack/pack_textures.h"

#include <GL/gl.h>

namespace vx {

// Provisional until the engine's texture loader is merged: no texture.
uint32_t texture_from_image(std::string_view image, uint32_t colour_key) { return 0; }

const MapTextures& map_textures() {
  static const MapTextures textures{
      [](std::string_view image) { return texture_from_image(image, 0); },
      [](uint32_t texture) {
        const GLuint name = texture;
        glDeleteTextures(1, &name);
      },
  };
  return textures;
}

}  // namespace vx
