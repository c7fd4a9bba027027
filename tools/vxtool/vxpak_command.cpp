// vxpak: an animation pack from a folder of images.
#include <sstream>

#include "cli.h"
#include "commands.h"
#include "pack/animation_pack.h"
#include "pack_tool_files.h"
#include "textbase/encoding.h"

namespace vxtool {
namespace {

// One "A B" line per image, in image order; missing lines read "0 0".
std::vector<std::pair<int32_t, int32_t>> read_values(const fs::path& file, size_t images) {
  // The vector is sized to the image count up front, so a values file with fewer lines leaves the
  // remaining frames at 0 0.
  std::vector<std::pair<int32_t, int32_t>> values(images, {0, 0});
  const std::vector<std::string> lines = text_lines(read_bytes(file));
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    long long a = 0, b = 0;
    std::string rest;
    // Values are read as long long and range-checked, so "1", "1 2 3" or 3000000000 all fail
    // instead of wrapping into int32_t.
    if (!(words >> a >> b) || (words >> rest) || a < INT32_MIN || a > INT32_MAX || b < INT32_MIN || b > INT32_MAX)
      throw ToolError(file.string() + " line " + std::to_string(i + 1) + ": expected two integers");
    // This check comes after parsing, so an extra line must itself hold two valid integers before
    // the excess is reported.
    if (i >= images) throw ToolError(file.string() + " has more lines than there are images");
    values[i] = {static_cast<int32_t>(a), static_cast<int32_t>(b)};
  }
  return values;
}

}  // namespace

int vxpak_command(const Args& args) {
  fs::path dir = args.need_positional(0, "IMAGE_DIR");
  const fs::path output = args.need_option("-o", "OUTPUT");
  std::vector<fs::path> images = image_files_under(dir);
  if (images.empty()) throw ToolError("no images in " + dir.string());
  // Without --values, every frame gets 0 0.
  std::vector<std::pair<int32_t, int32_t>> values(images.size(), {0, 0});
  if (args.has("--values")) values = read_values(args.get("--values"), images.size());

  std::vector<vx::pack::AnimationFrame> frames;
  for (size_t i = 0; i < images.size(); ++i)
    frames.push_back({read_bytes(dir / images[i]), values[i].first, values[i].second});
  // The password is converted to GBK before it reaches the pack writer. An empty result means the
  // pack could not be written, which the next line reports.
  auto pack = vx::pack::write_animation_pack(frames, vx::textbase::utf8_to_gbk(args.get("--password")));
  if (!pack) throw ToolError("the password does not fit the pack header (at most 80 bytes) or the pack passes 2 GiB");
  write_bytes(output, *pack);
  return 0;
}

}  // namespace vxtool
