// The texture services of the map state: material images through the
// engine's texture loader (no colour key), deletion through the GL layer.
// Both need the rendering context current.
#pragma once
#include "pack/map_data.h"

namespace vx::pack {

const MapTextures& map_textures();

}  // namespace vx::pack
