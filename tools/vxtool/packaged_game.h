// Writing a packaged game: a copy of the engine with a game bundle behind it.
#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "cli.h"

namespace vxtool {

// Writes `output` (executable): `engine` (see engine_copy.h) followed by
// `bundle_tail` (start marker, compressed block, end marker, and for a
// single-file game the files block).
void write_packaged_game(std::string_view engine, const fs::path& output, std::string_view bundle_tail);

// Copies the engine's Windows compatibility library (what scripts' ffi.load
// of kernel32, user32 and the other Windows libraries reach) from beside
// the engine binary into `out_dir`, where the packaged game looks for it,
// stripped as the engine is (strip_executable). Returns the copy's path, or nothing when the engine has none beside it.
std::optional<fs::path> copy_compat_library(const fs::path& engine, const fs::path& out_dir);

// Copies the files under `folder` that `wanted` accepts (given their path
// relative to `folder`) to the same relative paths under `out_dir`, where a
// packaged game written there looks for them. Nothing is copied when
// `out_dir` lies inside `folder`: the files are already there. Returns the
// number of files copied.
size_t copy_game_files(const fs::path& folder, const fs::path& out_dir,
                       const std::function<bool(const fs::path&)>& wanted);

}  // namespace vxtool
