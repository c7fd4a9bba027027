// Textures of animation-pack frames and map materials, made by the engine's
// texture loader on the thread that owns the GL context.
#pragma once
#include <cstdint>
#include <string_view>

#include "pack/map_data.h"

namespace vx {

// The texture loader on encoded image bytes; 0 when no texture can be made.
uint32_t texture_from_image(std::string_view image, uint32_t colour_key);

// The texture services of the map: loader with colour key 0, deletion.
const MapTextures& map_textures();

}  // namespace vx
