// The text form of a map's layers that `vxtool map` reads and `vxtool
// extract` writes (UTF-8):
//
//   # a comment; blank lines are skipped
//   layers 3        optional: the layer count the map reports
//                   (default: the number of layers that follow)
//   layer           starts the next layer (named 1, 2, ...)
//   X Y UI [FLAGS]  one sprite of the current layer: numbers x, y and ui;
//                   FLAGS holds w (mirrored horizontally, "水平") and/or
//                   h (mirrored vertically, "垂直"), e.g. "wh"
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack/map_data.h"

namespace vxtool {

struct MapLayers {
  int64_t layer_count = -1;  // -1: the number of layers
  std::vector<std::vector<vx::pack::MapSprite>> layers;
};

// Fails with a ToolError naming the line for anything else.
MapLayers parse_map_layers(const std::string& text);
std::string format_map_layers(const MapLayers& layers);

}  // namespace vxtool
