// map: a map file from a material folder and a layer description.
#include "cli.h"
#include "commands.h"
#include "map_layers_text.h"
#include "pack/map_data.h"
#include "pack_tool_files.h"
#include "textbase/encoding.h"

namespace vxtool {

// The layers text is parsed before any material is read, so a malformed layers file fails first.
int map_command(const Args& args) {
  fs::path dir = args.need_positional(0, "MATERIAL_DIR");
  MapLayers layers = parse_map_layers(read_bytes(args.need_positional(1, "LAYERS")));
  const fs::path output = args.need_option("-o", "OUTPUT");
  std::vector<std::pair<std::string, std::string>> materials;
  for (const fs::path& rel : image_files_under(dir)) {
    // Materials are named by their path relative to the folder with "/" separators, stored as GBK;
    // names holding | or * are refused.
    if (rel.generic_string().find_first_of("|*") != std::string::npos)
      throw ToolError("material names must not hold | or *: " + rel.generic_string());
    materials.emplace_back(vx::textbase::utf8_to_gbk(rel.generic_string()), read_bytes(dir / rel));
  }
  write_bytes(output, vx::pack::write_map(materials, layers.layers, layers.layer_count));
  return 0;
}

}  // namespace vxtool
