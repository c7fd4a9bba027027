// map: a map file from a material folder and a layer description.
#include "cli.h"
#include "commands.h"
#include "help.h"
#include "map_layers_text.h"
#include "pack/map_data.h"
#include "pack_tool_files.h"
#include "platform/encoding.h"

namespace vxtool {

int map_command(int argc, char** argv) {
  if (wants_help(argc, argv,
                 "usage: vxtool map MATERIAL_DIR LAYERS -o OUTPUT\n"
                 "\n"
                 "Writes a map file (read by C_加载地图数据). The images of MATERIAL_DIR (sorted by path)\n"
                 "form the material library: map texture 1, 2, ... in that order. LAYERS is a text\n"
                 "file (UTF-8):\n"
                 "  # comment\n"
                 "  layers N         optional: the layer count the map reports (default: the layers below)\n"
                 "  layer            starts the next layer (layer 1, 2, ...)\n"
                 "  X Y UI [FLAGS]   a sprite of that layer; FLAGS: w = mirrored horizontally,\n"
                 "                   h = mirrored vertically (\"wh\" for both)\n"
                 "`vxtool extract` writes a map back as materials/ plus layers.txt.\n"))
    return 0;
  Args args = parse_args(argc, argv);
  fs::path dir = args.need_positional(0, "MATERIAL_DIR");
  MapLayers layers = parse_map_layers(read_bytes(args.need_positional(1, "LAYERS")));
  const fs::path output = args.need_option("-o", "OUTPUT");
  std::vector<std::pair<std::string, std::string>> materials;
  for (const fs::path& rel : image_files_under(dir)) {
    if (rel.generic_string().find_first_of("|*") != std::string::npos)
      throw ToolError("material names must not hold | or *: " + rel.generic_string());
    materials.emplace_back(vx::utf8_to_gbk(rel.generic_string()), read_bytes(dir / rel));
  }
  write_bytes(output, vx::write_map(materials, layers.layers, layers.layer_count));
  return 0;
}

}  // namespace vxtool
