// Map data: a pack file with the entries "素材库" (material library: one
// encoded image per entry) and "层数据" (layer data: "层数" and one layer
// archive per layer, each holding "精灵数" and one sprite archive per
// sprite). The engine loads one map at a time, turns the material library
// into textures and hands layers out as sprite lists.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/archive.h"
#include "pack/pack_file.h"

namespace vx::pack {

struct MapSprite {
  double x = 0;
  double y = 0;
  bool w = false;  // "水平": mirrored horizontally
  bool h = false;  // "垂直": mirrored vertically
  double ui = 0;
};

// Texture services the map uses; the engine passes the GL texture loader.
struct MapTextures {
  std::function<uint32_t(std::string_view image)> load;  // 0 when the image cannot be used
  std::function<void(uint32_t texture)> remove;
};

class MapData {
 public:
  // Loads the map at the GBK path (opened for reading only) and returns its
  // layer count. A map loaded before is cleared first. A file that cannot be
  // opened or is not a pack file gives an empty map and 0.
  int32_t load(std::string_view gbk_path, const MapTextures& textures);
  // The same over bytes at hand.
  int32_t load(std::unique_ptr<ByteStore> store, const MapTextures& textures);

  // The sprites of the layer entry named `key`; nullopt when there is none.
  // Sprite entries that are missing read as zeros and false. The count is
  // "精灵数", but no more than the entries the layer holds, so a damaged count
  // cannot make work beyond the data.
  std::optional<std::vector<MapSprite>> layer(std::string_view key) const;

  // The texture at a 1-based position of the material list; 0 outside.
  uint32_t texture(int64_t position) const;
  const std::vector<uint32_t>& textures() const { return textures_; }

  // Closes the map file, empties both archives, deletes every texture of the
  // list (0 entries included) from position 1 up and empties the list.
  void clear(const MapTextures& textures);

 private:
  int32_t load_opened(const MapTextures& textures);

  PackFile pack_;
  format::Archive materials_;
  format::Archive layers_;
  std::vector<uint32_t> textures_;
};

// Map file bytes (pack-file layout) for vxtool, tests and benchmarks: the
// material images in order, the layers in order (layer i is entry "i"), and
// "层数" = layer_count (the number of layers when negative).
std::string write_map(const std::vector<std::pair<std::string, std::string>>& materials,
                      const std::vector<std::vector<MapSprite>>& layers, int64_t layer_count = -1);

}  // namespace vx::pack
