// vxpak: an animation pack from a folder of images.
#include <sstream>

#include "cli.h"
#include "commands.h"
#include "help.h"
#include "pack/animation_pack.h"
#include "pack_tool_files.h"
#include "platform/encoding.h"

namespace vxtool {
namespace {

// One "A B" line per image, in image order; missing lines read "0 0".
std::vector<std::pair<int32_t, int32_t>> read_values(const fs::path& file, size_t images) {
  std::vector<std::pair<int32_t, int32_t>> values(images, {0, 0});
  std::istringstream in(read_bytes(file));
  std::string line;
  for (size_t i = 0; std::getline(in, line); ++i) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    long long a = 0, b = 0;
    std::string rest;
    if (!(words >> a >> b) || (words >> rest) || a < INT32_MIN || a > INT32_MAX || b < INT32_MIN || b > INT32_MAX)
      throw ToolError(file.string() + " line " + std::to_string(i + 1) + ": expected two integers");
    if (i >= images) throw ToolError(file.string() + " has more lines than there are images");
    values[i] = {static_cast<int32_t>(a), static_cast<int32_t>(b)};
  }
  return values;
}

}  // namespace

int vxpak_command(int argc, char** argv) {
  if (wants_help(argc, argv,
                 "usage: vxtool vxpak IMAGE_DIR -o OUTPUT [--values FILE] [--password TEXT]\n"
                 "\n"
                 "Writes an animation pack (read by loadvxpak/loadpic) of the images in IMAGE_DIR\n"
                 "(.bmp .png .jpg .jpeg .gif .tga .ico, subfolders included, sorted by path): frame 1\n"
                 "is the first of them. Images are stored as they are.\n"
                 "--values FILE   one line per image, in that order: the two integers the animation\n"
                 "                library reads for it (\"12 -7\"); images without a line get \"0 0\"\n"
                 "--password TEXT the password loadvxpak must be given (UTF-8 here, GBK in the pack)\n"
                 "`vxtool extract` writes a pack back as numbered images plus values.txt.\n"))
    return 0;
  Args args = parse_args(argc, argv);
  fs::path dir = args.need_positional(0, "IMAGE_DIR");
  const fs::path output = args.need_option("-o", "OUTPUT");
  std::vector<fs::path> images = image_files_under(dir);
  if (images.empty()) throw ToolError("no images in " + dir.string());
  std::vector<std::pair<int32_t, int32_t>> values(images.size(), {0, 0});
  if (args.has("--values")) values = read_values(args.get("--values"), images.size());

  std::vector<vx::AnimationFrame> frames;
  for (size_t i = 0; i < images.size(); ++i)
    frames.push_back({read_bytes(dir / images[i]), values[i].first, values[i].second});
  auto pack = vx::write_animation_pack(frames, vx::utf8_to_gbk(args.get("--password")));
  if (!pack) throw ToolError("the password does not fit the pack header (at most 80 bytes) or the pack passes 2 GiB");
  write_bytes(output, *pack);
  return 0;
}

}  // namespace vxtool
