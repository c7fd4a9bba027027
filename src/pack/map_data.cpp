/*
 * Loads map packs into two archives and a texture list, hands layers out as sprite vectors, and
 * writes map bytes. Each load clears the previous map, opens the pack, and then load_opened parses
 * the material and layer archives and makes one texture per material, in order. layer parses its
 * layer archive again on every call and finds sprites by their decimal position names. write_map
 * builds the same nesting: sprite archives inside layer archives inside the layer data, beside the
 * material library.
 */
#include "pack/map_data.h"

#include <cmath>
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "textbase/encoding.h"

namespace vx::pack {
namespace {

// Entry names of the map format, in GBK.
struct MapNames {
  std::string materials = textbase::gbk("素材库");
  std::string layers = textbase::gbk("层数据");
  std::string layer_count = textbase::gbk("层数");
  std::string sprite_count = textbase::gbk("精灵数");
  std::string horizontal = textbase::gbk("水平");
  std::string vertical = textbase::gbk("垂直");
};

// Built on first use, so the GBK conversions run only once.
const MapNames& names() {
  static const MapNames n;
  return n;
}

// A stored number truncated toward zero into 32 bits (saturating; NaN is 0).
int32_t truncate_to_int32(double value) {
  // Comparing before the cast keeps NaN and out-of-range values from reaching it; 3.9 gives 3,
  // -3.9 gives -3 and 1e12 gives the int32 maximum.
  if (std::isnan(value)) return 0;
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t MapData::load(std::string_view gbk_path, const MapTextures& textures) {
  clear(textures);
  pack_.open(gbk_path, platform::FileHandle::Access::read);  // the map functions never write
  return load_opened(textures);
}

int32_t MapData::load(std::unique_ptr<ByteStore> store, const MapTextures& textures) {
  clear(textures);
  pack_.open(std::move(store));
  return load_opened(textures);
}

int32_t MapData::load_opened(const MapTextures& textures) {
  // The result of open is not checked: a pack with no entries makes every read here empty, which
  // gives an empty map.
  materials_.load(pack_.read_bytes(names().materials));
  layers_.load(pack_.read_bytes(names().layers));
  // The layer count is a stored number, not a count of layer entries, so it can differ from the
  // layers present.
  const int32_t layer_count = truncate_to_int32(layers_.get_number(names().layer_count));
  // One zero-filled slot per material; a material the loader rejects keeps 0, and clear still
  // passes that 0 to remove.
  textures_.assign(static_cast<size_t>(materials_.count()), 0);
  for (size_t i = 0; i < textures_.size(); ++i)
    textures_[i] = textures.load(materials_.get_bytes_at(static_cast<int64_t>(i) + 1));
  return layer_count;
}

std::optional<std::vector<MapSprite>> MapData::layer(std::string_view key) const {
  if (!layers_.exists(key)) return std::nullopt;
  format::Archive layer;
  layer.load(layers_.get_bytes(key));
  // The sprite count is capped at the entries held, so a stored count of 1000 in a layer of 3
  // entries reads at most 3 sprites; a negative count reads none.
  const int64_t count = std::min<int64_t>(truncate_to_int32(layer.get_number(names().sprite_count)), layer.count());
  std::vector<MapSprite> sprites;
  // The clamp keeps a negative count from wrapping in the size_t cast.
  sprites.reserve(static_cast<size_t>(std::max<int64_t>(count, 0)));
  // Position of each sprite name (the first entry of a name wins, as in a
  // lookup by name), so that a layer reads in linear time.
  std::unordered_map<std::string, int64_t> positions;
  for (int64_t p = 1; p <= layer.count(); ++p) positions.emplace(layer.name_at(p), p);
  format::Archive sprite;
  // Sprites are looked up by the names "1", "2" and so on up to count; other names in the layer
  // are not read.
  for (int64_t i = 1; i <= count; ++i) {
    auto found = positions.find(std::to_string(i));
    // A missing name loads empty bytes rather than being skipped, so the result always holds
    // exactly count sprites.
    sprite.load(found == positions.end() ? std::string() : layer.get_bytes_at(found->second));
    sprites.push_back({sprite.get_number("x"), sprite.get_number("y"), sprite.get_boolean(names().horizontal),
                       sprite.get_boolean(names().vertical), sprite.get_number("ui")});
  }
  return sprites;
}

uint32_t MapData::texture(int64_t position) const {
  // Position 1 maps to textures_[0]; 0, negatives and positions past the list give 0.
  if (position < 1 || position > static_cast<int64_t>(textures_.size())) return 0;
  return textures_[static_cast<size_t>(position - 1)];
}

void MapData::clear(const MapTextures& textures) {
  pack_.close();
  layers_.clear();
  materials_.clear();
  for (uint32_t t : textures_) textures.remove(t);
  textures_.clear();
}

std::string write_map(const std::vector<std::pair<std::string, std::string>>& materials,
                      const std::vector<std::vector<MapSprite>>& layers, int64_t layer_count) {
  format::Archive library;
  for (const auto& [name, image] : materials) library.add(name, image);

  format::Archive layer_data;
  // A negative layer_count stores the real number of layers, so three layers with -1 store 3.
  layer_data.add_number(names().layer_count, static_cast<double>(layer_count < 0 ? static_cast<int64_t>(layers.size()) : layer_count));
  for (size_t l = 0; l < layers.size(); ++l) {
    format::Archive layer;
    // The stored count is the vector size, and sprites are named 1 to n, which is what layer looks
    // up.
    layer.add_number(names().sprite_count, static_cast<double>(layers[l].size()));
    for (size_t s = 0; s < layers[l].size(); ++s) {
      const MapSprite& sp = layers[l][s];
      format::Archive sprite;
      sprite.add_number("x", sp.x);
      sprite.add_number("y", sp.y);
      sprite.add_boolean(names().horizontal, sp.w);
      sprite.add_boolean(names().vertical, sp.h);
      sprite.add_number("ui", sp.ui);
      layer.add(std::to_string(s + 1), sprite.save());
    }
    // Layers are named by their 1-based position, the key a script passes to read a layer.
    layer_data.add(std::to_string(l + 1), layer.save());
  }

  format::Archive map;
  map.add(names().materials, library.save());
  // The two top-level names are the ones load_opened reads back through the pack.
  map.add(names().layers, layer_data.save());
  return map.save();
}

}  // namespace vx::pack
