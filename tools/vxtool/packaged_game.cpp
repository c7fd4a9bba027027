/*
 * Writes the pieces of a packaged game: the executable itself (engine bytes followed by a bundle
 * tail), the engine's compatibility library stripped beside it, and the game's own files copied by
 * relative path. Each output that must run is given mode 0755 after it is written.
 */
#include "packaged_game.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/directory.h"
#include "platform/executable_image.h"

namespace vxtool {

void write_packaged_game(std::string_view engine, const fs::path& output, std::string_view bundle_tail) {
  write_bytes(output, std::string(engine) + std::string(bundle_tail));
  // Mode 0755 gives the owner read, write and execute, and gives group and others read and
  // execute.
  chmod(output.c_str(), 0755);
}

std::optional<fs::path> copy_compat_library(const fs::path& engine, const fs::path& out_dir) {
  const fs::path library = fs::path(engine).parent_path() / "libvxwin32.so";
  if (!fs::exists(library)) return std::nullopt;
  const fs::path copy = out_dir / library.filename();
  // When out_dir is the engine's own folder, the copy would be the library itself, so its path is
  // returned without rewriting it.
  if (fs::exists(copy) && fs::equivalent(library, copy)) return copy;
  fs::create_directories(out_dir);
  // Stripped like the engine: a player's copy needs only the loadable code.
  write_bytes(copy, vx::platform::strip_executable(read_bytes(library)));
  chmod(copy.c_str(), 0755);
  return copy;
}

size_t copy_game_files(const fs::path& folder, const fs::path& out_dir,
                       const std::function<bool(const fs::path&)>& wanted) {
  const fs::path from = fs::canonical(folder);
  const fs::path to = fs::weakly_canonical(out_dir);
  // std::mismatch compares path components. Reaching from.end() means every component of folder
  // begins out_dir (for example, folder /g and out_dir /g/dist), so the files are already there
  // and 0 is returned.
  auto [first_difference, to_rest] = std::mismatch(from.begin(), from.end(), to.begin(), to.end());
  if (first_difference == from.end()) return 0;
  size_t copied = 0;
  for (const fs::path& relative : files_under(from)) {
    // The wanted callback receives the path relative to folder, for example "img/a.png", not the
    // full path.
    if (!wanted(relative)) continue;
    fs::create_directories((to / relative).parent_path());
    // Replaced, never written through a link, and never onto the file read.
    if (!vx::platform::copy_native_file((from / relative).string(), (to / relative).string()))
      throw ToolError("cannot write " + (to / relative).string());
    ++copied;
  }
  return copied;
}

}  // namespace vxtool
