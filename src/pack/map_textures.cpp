#include "pack/map_textures.h"

#include "engine/texture.h"
#include "gl/names.h"

namespace vx {

const MapTextures& map_textures() {
  static const MapTextures textures{
      [](std::string_view image) { return load_texture(image, 0); },
      gl::delete_texture,
  };
  return textures;
}

}  // namespace vx
