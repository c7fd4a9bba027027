/*
 * Builds the map's texture services on the first call and returns that same instance afterwards.
 */
#include "pack/map_textures.h"

#include "engine/texture.h"
#include "gl/names.h"

namespace vx::pack {

const MapTextures& map_textures() {
  static const MapTextures textures{
      [](std::string_view image) { return engine::load_texture(image, 0); },
      gl::delete_texture,
  };
  return textures;
}

}  // namespace vx::pack
