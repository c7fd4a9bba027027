#include "packaged_game.h"

#include <sys/stat.h>

#include <algorithm>

namespace vxtool {

void write_packaged_game(std::string_view engine, const fs::path& output, std::string_view bundle_tail) {
  write_bytes(output, std::string(engine) + std::string(bundle_tail));
  chmod(output.c_str(), 0755);
}

size_t copy_game_files(const fs::path& folder, const fs::path& out_dir,
                       const std::function<bool(const fs::path&)>& wanted) {
  const fs::path from = fs::canonical(folder);
  const fs::path to = fs::weakly_canonical(out_dir);
  auto [first_difference, to_rest] = std::mismatch(from.begin(), from.end(), to.begin(), to.end());
  if (first_difference == from.end()) return 0;
  size_t copied = 0;
  for (const fs::path& relative : files_under(from)) {
    if (!wanted(relative)) continue;
    fs::create_directories((to / relative).parent_path());
    fs::copy_file(from / relative, to / relative, fs::copy_options::overwrite_existing);
    ++copied;
  }
  return copied;
}

}  // namespace vxtool
