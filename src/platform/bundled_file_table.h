// Files a packaged game carries inside its own executable (vxtool bundle
// --single-file). Once mounted they are found before the game folder, under
// the names the game uses for files in its folder, with the path function's
// rules: "\" as "/", and ASCII case ignored when no name matches exactly.
// Only a file of the same name that was written in the folder after the
// executable (settings or a save the game wrote) is read from the folder
// instead, so what the game writes is what it reads back.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform {

struct BundledFile {
  std::string name;     // relative to the game folder, UTF-8, "/" between folders
  uint64_t offset = 0;  // in the executable
  uint64_t size = 0;
};

// Makes `files` of the executable at `executable_path` (native) visible;
// relative names are taken from the current directory (the game folder).
void mount_bundled_files(const std::string& executable_path, std::vector<BundledFile> files);

// The file a GBK path names among the mounted ones.
std::optional<BundledFile> find_bundled_file(std::string_view gbk_path);

// Its whole contents.
std::optional<std::string> read_bundled_file(std::string_view gbk_path);

// The executable's descriptor for positioned reads of bundled files; -1
// when none are mounted.
int bundled_files_descriptor();

}  // namespace vx::platform
