// Pack files and maps from arbitrary bytes: open, read every entry every way,
// add and save, load as a map and read its layers.
#include <cstddef>
#include <algorithm>
#include <cstdint>

#include "pack/map_data.h"
#include "pack/pack_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  vx::pack::PackFile pack;
  pack.open(std::make_unique<vx::pack::MemoryStore>(bytes));
  for (int64_t i = 0; i <= pack.entry_count() + 1; ++i) {
    const std::string name = pack.entry_name(i);
    pack.read_bytes(name);
    pack.read_number_at(i);
    pack.read_packed_text(name);
    pack.entry_length(name);
  }
  pack.add_text("new", "entry");
  pack.save();

  const vx::pack::MapTextures textures{[](std::string_view) { return 1u; }, [](uint32_t) {}};
  vx::pack::MapData map;
  const int32_t layers = map.load(std::make_unique<vx::pack::MemoryStore>(bytes), textures);
  for (int32_t i = 1; i <= std::min(layers, 64); ++i) map.layer(std::to_string(i));
  map.clear(textures);
  return 0;
}
