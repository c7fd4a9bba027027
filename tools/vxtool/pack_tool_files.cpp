#include "pack_tool_files.h"

#include <algorithm>

#include "textbase/encoding.h"

namespace vxtool {

std::vector<fs::path> image_files_under(const fs::path& dir) {
  static const std::vector<std::string> kExtensions = {".bmp", ".png", ".jpg", ".jpeg", ".gif", ".tga", ".ico"};
  std::vector<fs::path> images;
  for (const fs::path& rel : files_under(dir)) {
    const std::string ext = ascii_lower(rel.extension().string());
    if (std::find(kExtensions.begin(), kExtensions.end(), ext) != kExtensions.end()) images.push_back(rel);
  }
  return images;
}

std::string image_extension(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG")) return ".png";
  if (bytes.starts_with("\xFF\xD8")) return ".jpg";
  if (bytes.starts_with("GIF8")) return ".gif";
  if (bytes.starts_with("BM")) return ".bmp";
  if (bytes.starts_with(std::string_view("\0\0\1\0", 4))) return ".ico";
  if (bytes.size() >= 3 && bytes[1] == 0 && bytes[2] == 2) return ".tga";
  return ".bin";
}

fs::path safe_entry_path(std::string_view gbk_name) {
  const std::string name = vx::textbase::gbk_to_utf8(gbk_name);
  fs::path path;
  size_t start = 0;
  for (;;) {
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
  if (eq == std::string::npos || eq == 0) throw ToolError(std::string(what) + " needs NAME=VALUE, got '" + text + "'");
  return {text.substr(0, eq), text.substr(eq + 1)};
}

std::map<std::string, std::string> entry_passwords(const Args& args) {
  std::map<std::string, std::string> passwords;
  for (const std::string& p : args.all("--password")) {
    auto [name, password] = split_assignment(p, "--password");
    passwords[vx::textbase::utf8_to_gbk(name)] = vx::textbase::utf8_to_gbk(password);
  }
  return passwords;
}

}  // namespace vxtool
