// list and extract for animation packs, map files and pack files.
#pragma once
#include <optional>
#include <string>

#include "cli.h"

namespace vxtool {

enum class PackFormat { animation_pack, map, pack_file };

// The format of file bytes; nullopt for packaged games, library files and
// anything else.
std::optional<PackFormat> pack_format_of(const std::string& bytes);

void list_pack_format(PackFormat format, const std::string& bytes);

// Animation packs: numbered images plus values.txt (the input of `vxtool
// vxpak`). Maps: materials/ plus layers.txt (the input of `vxtool map`). Pack
// files: one file per entry, packed entries unpacked, entries named by
// --password NAME=TEXT decrypted.
void extract_pack_format(PackFormat format, const std::string& bytes, const fs::path& out, const Args& args);

}  // namespace vxtool
