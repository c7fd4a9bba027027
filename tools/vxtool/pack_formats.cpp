/*
 * Recognises and unpacks the three container formats that are not bundles: maps, pack files and
 * animation packs. pack_format_of orders its probes so that look-alike layouts are told apart.
 * list_pack_format and extract_pack_format then read the chosen format from the bytes in memory,
 * printing a summary or writing entries, images and text files under the output folder. A map is
 * read two ways: as a two-entry archive for its materials, and through MapData for its layers.
 */
#include "pack_formats.h"

#include <cstdio>
#include <map>

#include "block_header.h"
#include "format/archive.h"
#include "boot/bundle.h"
#include "format/compressed_block.h"
#include "format/rc4.h"
#include "map_layers_text.h"
#include "pack/animation_pack.h"
#include "pack/map_data.h"
#include "pack/pack_file.h"
#include "format/container_index.h"
#include "pack_tool_files.h"
#include "textbase/encoding.h"

namespace vxtool {
namespace {

// Texture callbacks for MapData::load that hand out 0 for every name and ignore the id they are
// given, since only sprite data is wanted here.
const vx::pack::MapTextures kNoTextures{[](std::string_view) { return 0u; }, [](uint32_t) {}};

bool is_bundle_or_library(const std::string& bytes) {
  return vx::boot::find_bundle_block(bytes) || starts_like_compressed_block(bytes);
}

// Whether the trailer locates an index that ends where the trailer starts,
// as every pack file and archive written by the engine and vxtool does.
bool ends_with_its_index(const std::string& bytes) {
  const int64_t size = static_cast<int64_t>(bytes.size());
  // An input shorter than a trailer cannot hold one.
  if (size < vx::format::kContainerTrailerSize) return false;
  const std::optional<vx::format::ContainerSpan> index = vx::format::read_container_trailer(
      std::string_view(bytes).substr(bytes.size() - vx::format::kContainerTrailerSize), vx::format::ContainerRules::pack_file);
  // E.g. an index at offset 100 with length 40 must be followed directly by the trailer, so the
  // file size must be 140 plus the trailer size.
  return index && index->offset + index->length + vx::format::kContainerTrailerSize == size;
}

bool is_map(const std::string& bytes) {
  vx::format::Archive map;
  // A map is an archive with exactly two entries, 素材库 and 层数据, looked up by their GBK names.
  return map.load(bytes) && map.count() == 2 && map.exists(vx::textbase::gbk("素材库")) && map.exists(vx::textbase::gbk("层数据"));
}

vx::format::Archive map_entry(const std::string& bytes, const char* utf8_name) {
  vx::format::Archive map, entry;
  map.load(bytes);
  // The named entry is itself loaded as an archive of its own.
  entry.load(map.get_bytes(vx::textbase::gbk(utf8_name)));
  return entry;
}

// Layers "1", "2", ... as long as they exist, read the way the engine reads them.
MapLayers map_layers(const std::string& bytes) {
  vx::pack::MapData map;
  MapLayers result;
  result.layer_count = map.load(std::make_unique<vx::pack::MemoryStore>(bytes), kNoTextures);
  // Layers are looked up as "1", "2", ... up to the first missing one, so a gap ends the list.
  for (int i = 1;; ++i) {
    auto layer = map.layer(std::to_string(i));
    if (!layer) break;
    result.layers.push_back(std::move(*layer));
  }
  // A count equal to the number of layers found becomes -1, so format_map_layers leaves out the
  // redundant layers line.
  if (result.layer_count == static_cast<int64_t>(result.layers.size())) result.layer_count = -1;
  return result;
}

vx::pack::PackFile open_pack(const std::string& bytes) {
  vx::pack::PackFile pack;
  // A failed open is followed by close, and callers test is_open() on the pack that is returned.
  if (!pack.open(std::make_unique<vx::pack::MemoryStore>(bytes))) pack.close();
  return pack;
}

// Bytes count as packed when they decompress to something non-empty.
bool is_packed(const std::string& bytes) { return !bytes.empty() && !vx::format::decompress(bytes).empty(); }

}  // namespace

std::optional<PackFormat> pack_format_of(const std::string& bytes) {
  // A file whose last index ends right at its trailer is taken for a pack (or
  // map) first: the index records of a pack file ("name|offset|length" joined
  // by "*") also read as an animation pack's trailer, one that finds no images,
  // and a pack whose first entry is packed starts like a library file.
  const bool pack_layout = ends_with_its_index(bytes);
  if (pack_layout && is_map(bytes)) return PackFormat::map;
  if (pack_layout && open_pack(bytes).is_open()) return PackFormat::pack_file;
  // Reached with a pack layout only when both the map and the pack probe failed on it.
  if (vx::pack::read_animation_pack_index(vx::pack::MemoryStore(bytes))) return PackFormat::animation_pack;
  // A pack-shaped file that failed the probes, a bundle or a library file is left to the caller's
  // piece reading; only other data gets the map and pack probes again without the layout check.
  if (pack_layout || is_bundle_or_library(bytes)) return std::nullopt;
  if (is_map(bytes)) return PackFormat::map;
  if (open_pack(bytes).is_open()) return PackFormat::pack_file;
  return std::nullopt;
}

void list_pack_format(PackFormat format, const std::string& bytes) {
  if (format == PackFormat::animation_pack) {
    vx::pack::MemoryStore store(bytes);
    auto index = vx::pack::read_animation_pack_index(store);
    // The first 100 bytes are checked against an empty password, and a refusal marks the pack as
    // locked.
    const bool locked = !vx::pack::animation_pack_password_accepted(bytes.substr(0, 100), "");
    // The index is used unchecked because the format came from pack_format_of on the same bytes.
    std::printf("animation pack: %d images%s\n", index->count(), locked ? ", password protected" : "");
    for (int i = 0; i < index->count(); ++i) {
      const std::string image = vx::pack::read_animation_frame(store, index->starts[i], index->ends[i]);
      // image_extension includes the dot, so the +1 prints just the extension, e.g. "png".
      std::printf("  %4d  %10d..%-10d %8zu bytes %-4s values %d %d\n", i + 1, index->starts[i], index->ends[i], image.size(),
                  image_extension(image).c_str() + 1, index->first_values[i], index->second_values[i]);
    }
  } else if (format == PackFormat::map) {
    vx::format::Archive materials = map_entry(bytes, "素材库");
    MapLayers layers = map_layers(bytes);
    std::printf("map: %lld materials, layer count %lld\n", static_cast<long long>(materials.count()),
                static_cast<long long>(layers.layer_count < 0 ? layers.layers.size() : layers.layer_count));
    for (int64_t i = 1; i <= materials.count(); ++i)
      std::printf("  material %-4lld %s %10lld\n", static_cast<long long>(i),
                  pad_to_width(vx::textbase::gbk_to_utf8(materials.name_at(i)), 32).c_str(),
                  static_cast<long long>(materials.length(materials.name_at(i))));
    for (size_t i = 0; i < layers.layers.size(); ++i) std::printf("  layer %-4zu %zu sprites\n", i + 1, layers.layers[i].size());
  } else {
    vx::pack::PackFile pack = open_pack(bytes);
    std::printf("pack file: %lld entries\n", static_cast<long long>(pack.entry_count()));
    for (int64_t i = 1; i <= pack.entry_count(); ++i)
      std::printf("  %s %10lld%s\n", pad_to_width(vx::textbase::gbk_to_utf8(pack.entry_name(i)), 32).c_str(),
                  static_cast<long long>(pack.entry_length(pack.entry_name(i))), is_packed(pack.read_bytes_at(i)) ? "  packed" : "");
  }
}

void extract_pack_format(PackFormat format, const std::string& bytes, const fs::path& out, const Args& args) {
  if (format == PackFormat::animation_pack) {
    vx::pack::MemoryStore store(bytes);
    auto index = vx::pack::read_animation_pack_index(store);
    std::string values;
    for (int i = 0; i < index->count(); ++i) {
      const std::string image = vx::pack::read_animation_frame(store, index->starts[i], index->ends[i]);
      char name[32];
      // Images are written as 0001, 0002, ... plus their detected extension, and values.txt holds
      // each image's two values on one line, in the same order.
      std::snprintf(name, sizeof name, "%04d", i + 1);
      write_bytes(out / (name + image_extension(image)), image);
      values += std::to_string(index->first_values[i]) + " " + std::to_string(index->second_values[i]) + "\n";
    }
    write_bytes(out / "values.txt", values);
  } else if (format == PackFormat::map) {
    vx::format::Archive materials = map_entry(bytes, "素材库");
    for (int64_t i = 1; i <= materials.count(); ++i) {
      // Numbered, so that `vxtool map` reads them back in library order.
      char number[32];
      std::snprintf(number, sizeof number, "%04lld-", static_cast<long long>(i));
      // Only the last part of the entry's path is kept after the number, so a third material whose
      // path ends in b.png is written as 0003-b.png.
      fs::path name = safe_entry_path(materials.name_at(i));
      write_bytes(out / "materials" / (number + name.filename().string()), materials.get_bytes_at(i));
    }
    write_bytes(out / "layers.txt", format_map_layers(map_layers(bytes)));
  } else {
    const std::map<std::string, std::string> passwords = entry_passwords(args);
    vx::pack::PackFile pack = open_pack(bytes);
    for (int64_t i = 1; i <= pack.entry_count(); ++i) {
      const std::string name = pack.entry_name(i);
      std::string data = pack.read_bytes_at(i);
      // A password entry is RC4-decrypted and never decompressed; any other entry is decompressed
      // only when that yields something, mirroring pack_command's choice between the two.
      if (auto pw = passwords.find(name); pw != passwords.end()) data = vx::format::rc4(data, pw->second);
      else if (is_packed(data)) data = vx::format::decompress(data);
      write_bytes(out / safe_entry_path(name), data);
    }
  }
}

}  // namespace vxtool
