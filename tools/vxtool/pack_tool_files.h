// Helpers shared by the pack, animation-pack and map commands: image files
// of a folder, image kinds by content, and safe output paths for entry names.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"

namespace vxtool {

// Image files under `dir` (the extensions of every image format the engine
// reads, any case), sorted by relative path.
std::vector<fs::path> image_files_under(const fs::path& dir);

// A file extension for encoded image bytes, by their content as the engine
// recognises it (".png", ".jpg", ...; ".bin" when no image format's).
std::string image_extension(std::string_view bytes);

// The relative output path of a GBK entry name: "/" and "\" separate folders;
// empty, "." and ".." parts and absolute names are refused, so nothing is
// written outside the output folder.
fs::path safe_entry_path(std::string_view gbk_name);

// "NAME=VALUE" split at the first "="; fails with a message naming `what`.
std::pair<std::string, std::string> split_assignment(const std::string& text, const char* what);

// The --password NAME=TEXT options of a pack: GBK entry name -> GBK password.
std::map<std::string, std::string> entry_passwords(const Args& args);

}  // namespace vxtool
