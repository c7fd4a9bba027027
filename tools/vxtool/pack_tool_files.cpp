/*
 * Finds image files by matching extensions against the engine's image-format table, names
 * extracted image bytes by their content, and turns GBK entry names into relative output paths,
 * refusing empty, "." and ".." parts. It also collects --password NAME=TEXT options into a map.
 * Both names and passwords are converted to GBK, so lookups match the bytes stored in a pack.
 */
#include "pack_tool_files.h"

#include "codec/image_formats.h"
#include "textbase/encoding.h"

namespace vxtool {
namespace {

// Whether a lower-case extension (".png") is one of an image format's.
bool image_file_extension(std::string_view lower_extension) {
  // Empty extensions are skipped, so a file with no extension (lower_extension "") never counts as
  // an image.
  for (const vx::codec::ImageFormatEntry& f : vx::codec::image_formats())
    for (std::string_view ext : f.extensions)
      if (!ext.empty() && ext == lower_extension) return true;
  return false;
}

}  // namespace

std::vector<fs::path> image_files_under(const fs::path& dir) {
  std::vector<fs::path> images;
  for (const fs::path& rel : files_under(dir))
    if (image_file_extension(ascii_lower(rel.extension().string()))) images.push_back(rel);
  return images;
}

std::string image_extension(std::string_view bytes) {
  const vx::codec::ImageFormatEntry* f = vx::codec::image_format_of(bytes);
  // The format's first extension is used for recognised bytes; anything unrecognised gets ".bin".
  return f ? std::string(f->extensions[0]) : ".bin";
}

fs::path safe_entry_path(std::string_view gbk_name) {
  const std::string name = vx::textbase::gbk_to_utf8(gbk_name);
  fs::path path;
  size_t start = 0;
  for (;;) {
    // Splitting on both separators makes "a\..\b" fail at ".." just as "a/../b" does. A leading
    // "/" gives an empty first part, so absolute names are refused too.
    size_t end = name.find_first_of("/\\", start);
    std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || part == "." || part == "..")
      throw ToolError("refusing to write an entry named '" + name + "'");
    path /= part;
    if (end == std::string::npos) return path;
    start = end + 1;
  }
}

std::pair<std::string, std::string> split_assignment(const std::string& text, const char* what) {
  size_t eq = text.find('=');
  // The eq == 0 check rejects "=x", which has an empty name; an empty value, as in "NAME=", is
  // allowed.
  if (eq == std::string::npos || eq == 0) throw ToolError(std::string(what) + " needs NAME=VALUE, got '" + text + "'");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

std::map<std::string, std::string> entry_passwords(const Args& args) {
  std::map<std::string, std::string> passwords;
  for (const std::string& p : args.all("--password")) {
    auto [name, password] = split_assignment(p, "--password");
    // If the same NAME is given more than once, the later option in the order args.all returns
    // overwrites the earlier password.
    passwords[vx::textbase::utf8_to_gbk(name)] = vx::textbase::utf8_to_gbk(password);
  }
  return passwords;
}

}  // namespace vxtool
