// The game's other files (images, sounds, data) carried inside a packaged
// game, so that the game is one file. They follow the bundle's end marker,
// where the bundle format leaves room for anything: the files' bytes, an
// index, and a 28-byte trailer at the very end of the file:
//   data | index | data size (u64) | index size (u64) | count (u32) | "VXFILES1"
// Index entry: name length (u32), name (relative path, UTF-8, "/" between
// folders), offset from the start of the data (u64), size (u64). All
// numbers little-endian.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundled_file_table.h"

namespace vx::boot {

// The files carried at the end of `file`; none when it holds no such block
// or the block is damaged (an entry outside the file, a wrong count).
// Offsets are from the start of `file`.
std::vector<platform::BundledFile> find_bundled_files(std::string_view file);

// The block to append for `files` (name, bytes).
std::string make_bundled_files_block(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace vx::boot
